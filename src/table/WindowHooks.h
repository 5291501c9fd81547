#pragma once
// What a method window asks of other parts (the series run, printing, export, spectra) and the
// input dialogs it collects answers with. Every hook starts filled: a part that is not there yet
// says so (notYetAvailable) or does nothing; the part puts its own operation in its place.
#include "MethodDescription.h"
#include <functional>

class QWidget;

namespace orva {

// What printing and export get of a window.
struct TableOutput {
    const MethodDescription &method;
    const SampleTable &table;
    QString caption;          // the window caption: the first line of the printout
    QString resultPath;       // the file the table belongs to; empty when it has none yet
    double fontPoints = 0;    // the grid's font size
};

struct WindowHooks {
    explicit WindowHooks(AppContext &ctx);

    // The series run of the window (the run state is already 1 and the result path set); 'written'
    // is called when the result file has been written for the first time.
    std::function<void(const MethodDescription &, SampleTable &, const std::function<void()> &written)> runSeries;
    std::function<void()> stopMeasurement;     // StopMeasurement of the link
    std::function<void()> endSpectrumWait;     // a spectrum window waiting for the run
    std::function<void(const TableOutput &)> print;
    std::function<void(const TableOutput &)> exportTable;
    // The results for a laboratory information system (CSV or JSON), beside "Do Excelu".
    std::function<void(const TableOutput &)> exportLims;
    // The "ISO 11929" view of the window's table, opened beside the window.
    std::function<void(const TableOutput &, QWidget *window)> showIso11929;
    std::function<bool(const QString &spectrumPath)> showSpectra;
    std::function<void()> closeSpectra;        // the repeat dialog's "Zavřít" closes what it showed
    // SelectStandardEntry: the working-point voltages of the current method's standard record.
    std::function<void()> selectStandardEntry;
    std::function<void()> tileWindows;
};

// The three modal input dialogs; tests answer them from a script. Empty answers mean closed.
class MethodInputs {
public:
    virtual ~MethodInputs() = default;
    virtual QString text(const QString &prompt, const QString &caption, const QString &defaultText, int maxLength) = 0;
    virtual QString code(const QString &caption, const QStringList &offered, const QString &defaultCode) = 0;
    virtual QString standard(const QString &caption, const QStringList &names, int option) = 0;
};

} // namespace orva
