#pragma once
// The mechanics service: the service-menu items that send one command, the service window's
// switching of the automaton's service mode and its single commands, and the planchet move.
#include "AppContext.h"
#include "MeasurePlanchet.h"
#include "Protocol.h"
#include "ServiceEntry.h"
#include <array>
#include <functional>

namespace orva {

// Asks for a value (prompt, title, default); empty when the user closes the question.
using AskValue = std::function<QString(const QString &prompt, const QString &title, const QString &defaultText)>;

// The service-menu entries that send one command (conveyor initialisation, the three voltages, the
// measuring time, start and stop); other entries do nothing here. A value that holds no whole
// number from 0 to 32767, or a voltage the detector or the method does not allow, is refused with
// a message and nothing is sent. Each item starts afresh after a stop or a fault. Returns what went
// wrong (empty when the command was answered, or nothing was sent).
QString runServiceCommand(AppContext &ctx, ServiceEntry entry, const AskValue &ask);

// The options of the service window and the command each sends.
struct ServiceOption {
    const char *caption;
    CommandCode command;
    bool needsPassword;   // disabled without the service password, even in service mode
};
const std::array<ServiceOption, 11> &serviceOptions();

// What the service window enables, driven by its buttons.
class ServiceMode {
public:
    explicit ServiceMode(AppContext &ctx) : ctx_(ctx) {}

    void switchOn();              // "Servisní mód ON": command 11; takes effect when the link is up
    void switchOff();             // "Servisní mód OFF": command 12; likewise
    void send(int option);        // "Ok": the command of the chosen option
    void chamber(ChamberStep step);   // evacuate or fill the measuring chamber
    void close();                 // "&Zavřít"

    bool on() const { return on_; }
    bool optionEnabled(int option) const;
    bool onEnabled() const { return !on_; }
    bool offEnabled() const { return on_; }
    bool okEnabled() const { return on_; }
    bool closeEnabled() const { return !on_; }   // the window stays while the service mode is on

private:
    AppContext &ctx_;
    bool on_ = false;
};

// "Posun misek": the planchet numbers offered (0 .. ChangerCapacity) and the move.
int planchetChoices(const AppContext &ctx);
void movePlanchet(AppContext &ctx, int planchet);

} // namespace orva
