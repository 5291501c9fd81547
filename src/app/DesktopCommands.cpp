/*
 * Fills the system- and service-menu slots of the main window's ShellCommands. Each slot is a
 * lambda that captures the window and the context by reference, so both must outlive the commands.
 * Most slots open a modal dialog through runDialog. A few act further only when the dialog was
 * confirmed: they store the printer, refresh the method window headings, or reset the UPS timer.
 */
#include "DesktopCommands.h"
#include "AutomatonConfigDialog.h"
#include "ConfigForms.h"
#include "DiscriminationDialog.h"
#include "HvLimitsDialog.h"
#include "IntervalsDialog.h"
#include "MethodConstantsDialog.h"
#include "PlanchetMoveDialog.h"
#include "ServiceItems.h"
#include "ServiceWindow.h"
#include "StatisticsDialog.h"
#include "TextInputDialog.h"
#include "UpsDialog.h"
#include <QPrintDialog>
#include <QPrinter>

namespace orva {
namespace {

// A modal dialog over the main window; true when it was confirmed.
template <typename Dialog>
bool runDialog(MainWindow &w, AppContext &ctx)
{
    // The dialog lives on the stack for the duration of exec() and is destroyed on return.
    Dialog d(ctx, &w);
    return d.exec() == QDialog::Accepted;
}

void printerSetup(MainWindow &w, AppContext &ctx)
{
    QPrinter printer;
    // With no stored name, the printer keeps Qt's default.
    if (!ctx.state.printerName.isEmpty())
        printer.setPrinterName(ctx.state.printerName);
    QPrintDialog d(&printer, &w);
    d.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
    d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Only a confirmed choice replaces the stored printer name.
    if (d.exec() == QDialog::Accepted)
        ctx.state.printerName = printer.printerName();
}

} // namespace

void installDesktopCommands(MainWindow &w, AppContext &ctx, std::function<void()> refreshHeaders)
{
    ShellCommands &c = w.commands();
    c.printerSetup = [&w, &ctx] { printerSetup(w, ctx); };
    c.configurationDialog = [&w, &ctx] { runDialog<AutomatonConfigDialog>(w, ctx); };
    c.serviceCommand = [&w, &ctx](ServiceEntry entry) {
        // The conveyor move is a dialog of its own and reports no text. Every other entry goes to
        // runServiceCommand with a text prompt.
        if (entry == ServiceEntry::MoveConveyor) {
            runDialog<PlanchetMoveDialog>(w, ctx);
            w.activateWindow();
            return QString();
        }
        return runServiceCommand(ctx, entry, [&w, &ctx](const QString &prompt, const QString &title, const QString &def) {
            // The 500 Hz, 100 ms tone is handed to the prompt as a callback for it to play.
            return TextInputDialog::ask(&w, prompt, title, def, 0, [&ctx] { ctx.tone->play(500, 100); });
        });
    };
    c.serviceWindow = [&w, &ctx] { runDialog<ServiceWindow>(w, ctx); };
    c.intervalsDialog = [&w, &ctx] { runDialog<IntervalsDialog>(w, ctx); };
    c.discriminationDialog = [&w, &ctx] { runDialog<DiscriminationDialog>(w, ctx); };
    c.methodConstantsDialog = [&w, &ctx, refreshHeaders] {
        // The headings are refreshed only when the constants were confirmed and a refresh function
        // was given.
        if (runDialog<MethodConstantsDialog>(w, ctx) && refreshHeaders)
            refreshHeaders();
    };
    c.statisticsDialog = [&w, &ctx] { runDialog<StatisticsDialog>(w, ctx); };
    c.hvRangeDialog = [&w, &ctx] { runDialog<HvLimitsDialog>(w, ctx); };
    c.upsDialog = [&w, &ctx] {
        if (runDialog<UpsDialog>(w, ctx))
            w.longTimer().setInterval(upsIntervalMs(ctx.state.cfg));
    };
}

} // namespace orva
