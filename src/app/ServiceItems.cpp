/*
 * Carries out the service menu's single commands, the service window's mode switching and options,
 * and the planchet move, all through AutomatCommand and related calls on the shared AppContext
 * state. Every command first calls freshCommandStart, except Stop in runServiceCommand. Values
 * asked from the user go through askValue: an empty answer is treated as cancelling, and anything
 * else must be a whole number from 0 to 32767. A voltage is stored in the configuration unless the
 * automaton answers OutOfRange.
 */
#include "ServiceItems.h"
#include "HighVoltage.h"
#include "ConfigFile.h"
#include "ConfigRules.h"
#include "Link.h"
#include "MeasurePlanchet.h"
#include "Numbers.h"
#include <optional>

namespace orva {
namespace {

const QString kHvTitle = QStringLiteral("Vysoké napětí [V]");

// The whole number of an answer; nullopt (and the message) when it holds none that fits.
std::optional<int> wholeAnswer(AppContext &ctx, const QString &answer)
{
    // The answer is trimmed first, so " 1200 " is accepted as 1200.
    const QString t = answer.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    // The upper bound is the int16_t maximum, so the later int16_t casts cannot overflow; "-5" and
    // "40000" both get the error message.
    if (ok && v >= 0 && v <= 32767)
        return v;
    ctx.dialogs->message(QString::fromUtf8(cfgtext::capacityWrong), QStringLiteral("Chyba"), MsgIcon::Error);
    return std::nullopt;
}

std::optional<int> askValue(AppContext &ctx, const AskValue &ask, const QString &prompt, const QString &title,
                            const QString &defaultText)
{
    const QString answer = ask(prompt, title, defaultText);
    // An empty answer means the question was closed, and no message is shown. An answer of only
    // spaces is not empty, so it reaches wholeAnswer and gets the message.
    if (answer.isEmpty())
        return std::nullopt;
    return wholeAnswer(ctx, answer);
}

// The main voltage of one detector kind; a voltage the detector does not take is refused and
// leaves the configured one as it was.
QString askMainHv(AppContext &ctx, const AskValue &ask, const QString &prompt, int16_t &detectorHv, HvCommand command,
                  CommandCode code)
{
    // The default text is the detector's current configured voltage.
    const auto v = askValue(ctx, ask, prompt, kHvTitle, formatNumber(detectorHv, QStringLiteral("###0")));
    if (!v)
        return {};
    const CommandOutcome out = setMainHv(ctx, command, *v);
    if (out.result != CommandResult::OutOfRange)
        ctx.state.cfg.mainHv = detectorHv = int16_t(*v);
    return outcomeText(out, code);
}

} // namespace

QString runServiceCommand(AppContext &ctx, ServiceEntry entry, const AskValue &ask)
{
    AppState &s = ctx.state;
    // Stop is the only entry that does not reset the command state before it runs.
    if (entry != ServiceEntry::Stop)
        freshCommandStart(s);
    switch (entry) {
    case ServiceEntry::InitConveyor:
        return outcomeText(AutomatCommand(ctx, CommandCode::InitMechanics), CommandCode::InitMechanics);
    case ServiceEntry::ScintillationHv:
        return askMainHv(ctx, ask, QStringLiteral("VN hlavního SCINTI. detektoru"), s.cfg.scintillationHv, HvCommand::Op4,
                         CommandCode::MainHvScintillation);
    case ServiceEntry::MeasureTime: {
        const auto v = askValue(ctx, ask, QStringLiteral("Čas měření"), QStringLiteral("čas měření [s]"),
                                QString::number(s.cfg.serviceMeasureTime));
        if (!v)
            return {};
        // The typed value goes through cfgrule::serviceMeasureTime before it is stored, and the
        // stored result is what gets sent, so it can differ from what was typed.
        s.measureTime = s.cfg.serviceMeasureTime = cfgrule::serviceMeasureTime(*v);
        return outcomeText(AutomatCommandValue(ctx, CommandCode::MeasureTime, s.measureTime), CommandCode::MeasureTime);
    }
    case ServiceEntry::Start: {
        const CommandOutcome out = AutomatCommand(ctx, CommandCode::Start);
        // The run state becomes Measuring whatever the start command's outcome was.
        s.runState = RunState::Measuring;
        return outcomeText(out, CommandCode::Start);
    }
    case ServiceEntry::Stop:
        // StopMeasurement runs only while measuring, but the state is set to Idle in every case.
        if (s.runState == RunState::Measuring)
            StopMeasurement(ctx);
        s.runState = RunState::Idle;
        return {};
    case ServiceEntry::ProportionalHv:
        return askMainHv(ctx, ask, QStringLiteral("VN hlavního PROPOR. detektoru"), s.cfg.proportionalHv, HvCommand::Op1,
                         CommandCode::MainHvProportional);
    case ServiceEntry::GuardHv: {
        const auto v = askValue(ctx, ask, QStringLiteral("VN ACO-sondy"), kHvTitle,
                                formatNumber(s.guardHvSet, QStringLiteral("###0")));
        if (!v)
            return {};
        const CommandOutcome out = setGuardHv(ctx, *v);
        if (out.result != CommandResult::OutOfRange)
            s.cfg.guardHv = int16_t(*v);
        return outcomeText(out, CommandCode::GuardHv);
    }
    // Entries such as WorkingPoint or MoveConveyor end here with an empty result, after
    // freshCommandStart has already run for them.
    default:
        return {};
    }
}

const std::array<ServiceOption, 11> &serviceOptions()
{
    // A line's index in this array is the option number that optionEnabled and send take.
    static const std::array<ServiceOption, 11> options = {{
        {"šuple vysunout", CommandCode::DrawerOut, false},
        {"šuple zasunout", CommandCode::DrawerIn, false},
        {"přenašeč nahoru", CommandCode::CarrierUp, true},
        {"přenašeč dolů", CommandCode::CarrierDown, true},
        {"přenašeč k zásobníku", CommandCode::CarrierToMagazine, false},
        {"přenašeč k sondě", CommandCode::CarrierToProbe, false},
        {"čelisti otevřít", CommandCode::JawsOpen, false},
        {"čelisti zavřít", CommandCode::JawsClose, false},
        {"otočit zásobník o 1 pozici", CommandCode::ConveyorStep, true},
        {"kolotoč", CommandCode::Carousel, true},
        {"inicializace dopravníku", CommandCode::InitMechanics, true},
    }};
    return options;
}

void ServiceMode::switchOn()
{
    freshCommandStart(ctx_.state);
    AutomatCommand(ctx_, CommandCode::ServiceModeOn);
    // on_ changes only when the link is up after the command.
    if (ctx_.state.linkUp)
        on_ = true;
}

void ServiceMode::switchOff()
{
    freshCommandStart(ctx_.state);
    AutomatCommand(ctx_, CommandCode::ServiceModeOff);
    if (ctx_.state.linkUp)
        on_ = false;
}

bool ServiceMode::optionEnabled(int option) const
{
    // An option number outside the table is disabled, so send ignores it.
    if (!on_ || option < 0 || option >= int(serviceOptions().size()))
        return false;
    // The password is checked again on every call, not once when service mode is switched on.
    return !serviceOptions()[size_t(option)].needsPassword || isServicePasswordOk(ctx_);
}

void ServiceMode::send(int option)
{
    if (!optionEnabled(option))
        return;
    freshCommandStart(ctx_.state);
    AutomatCommand(ctx_, serviceOptions()[size_t(option)].command);
}

void ServiceMode::chamber(ChamberStep step)
{
    freshCommandStart(ctx_.state);
    ChamberCommand(ctx_, step);
}

// Closing only resets the run state; it does not switch off service mode.
void ServiceMode::close() { ctx_.state.runState = RunState::Idle; }

// The choices run from 0 to the capacity, so a capacity of 10 gives 11 choices.
int planchetChoices(const AppContext &ctx) { return ctx.state.cfg.changerCapacity + 1; }

void movePlanchet(AppContext &ctx, int planchet)
{
    freshCommandStart(ctx.state);
    // The current planchet is recorded before the command is sent, whatever the command's outcome.
    ctx.state.currentPlanchet = int16_t(planchet);
    AutomatCommand(ctx, CommandCode::MovePlanchet, planchet, 0);
}

} // namespace orva
