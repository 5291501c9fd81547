/*
 * A single QWidget that shows any MethodDescription: a toolbar of eight actions, plus LIMS export
 * and ISO 11929 when the method evaluates, a SampleTableView over the window's own SampleTable,
 * and a status bar with the expected end. Each command first calls refusedDuringRun, then hands
 * the table work to free functions such as newTable, LoadTable, SaveTable, planCellEdit and
 * applyCellAnswer, or to WindowHooks for the run, printing and export. Button states come from
 * three flags that applyLocks combines: runLocked_, seriesButtonsLocked_ and detectorButtonsOff_.
 * A separate commandLocked_ makes a Stop wait, through stopPending_, until lockButtons releases
 * it. Dialogs go through MethodInputs, which setInputs can replace.
 */
#include "MethodWindow.h"
#include "AppContext.h"
#include "CellEditing.h"
#include "CodeChoiceDialog.h"
#include "ExpectedEnd.h"
#include "Numbers.h"
#include "RepeatResultsDialog.h"
#include "ResultFiles.h"
#include "ResultPath.h"
#include "SampleTableView.h"
#include "StandardChoiceDialog.h"
#include "TableCommands.h"
#include "TextInputDialog.h"
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orva {

namespace {

const QString kLoadTitle = QStringLiteral("Načtení dat programu a výsledků měření");
const QString kSaveTitle = QStringLiteral("Uložení dat programu a výsledků měření");
const QString kOverwrite = QStringLiteral("Soubor s tímto jménem již existuje. Chcete jej přepsat ?");

// The dialogs of this folder, shown over the window.
class WidgetInputs : public MethodInputs {
public:
    // The Tone is held by reference and must outlive the inputs. The text dialog is given a
    // callback that beeps.
    WidgetInputs(QWidget *owner, Tone &tone) : owner_(owner), tone_(tone) {}
    QString text(const QString &prompt, const QString &caption, const QString &def, int maxLength) override
    {
        return TextInputDialog::ask(owner_, prompt, caption, def, maxLength, [this] { tone_.play(500, 100); });
    }
    QString code(const QString &caption, const QStringList &offered, const QString &def) override
    {
        return CodeChoiceDialog::ask(owner_, caption, offered, def);
    }
    QString standard(const QString &caption, const QStringList &names, int option) override
    {
        return StandardChoiceDialog::ask(owner_, caption, names, option);
    }

private:
    QWidget *owner_;
    Tone &tone_;
};

// WindowBackColor holds red in the low byte.
QColor fromRgbValue(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The style greys a disabled icon by its brightness, which leaves a black one black: the print
// icon looked usable while printing was refused. Disabled, every icon is drawn faint.
QIcon greyedWhenDisabled(const QIcon &icon)
{
    // Each of three sizes gets a normal pixmap and a faint copy drawn at 30 % opacity.
    QIcon out;
    for (const int side : {16, 24, 32}) {
        const QPixmap normal = icon.pixmap(side, side);
        QPixmap faint(normal.size());
        // The faint copy keeps the source's device pixel ratio, so a high-density pixmap is not
        // drawn at twice its size.
        faint.setDevicePixelRatio(normal.devicePixelRatio());
        faint.fill(Qt::transparent);
        QPainter p(&faint);
        p.setOpacity(0.3);
        p.drawPixmap(0, 0, normal);
        p.end();
        out.addPixmap(normal, QIcon::Normal);
        out.addPixmap(faint, QIcon::Disabled);
    }
    return out;
}

} // namespace

MethodWindow::MethodWindow(const MethodDescription &d, AppContext &ctx, const WindowHooks &hooks,
                           GridClipboard &clipboard, QWidget *parent)
    : QWidget(parent), d_(d), ctx_(ctx), hooks_(hooks), inputs_(std::make_unique<WidgetInputs>(this, *ctx.tone)),
      toolbar_(new QToolBar(this)), status_(new QStatusBar(this)), statusLabel_(new QLabel(this))
{
    // The object name is the window name from the description.
    setObjectName(d.windowName);
    if (d.closeDiscards)
        setAttribute(Qt::WA_DeleteOnClose);
    // The table is filled before the view is made over it.
    initialTable(d_, table_, ctx_);
    view_ = new SampleTableView(table_, clipboard, this);
    view_->generalKeys = d.keys == KeyHandler::General;
    setWindowTitle(d.initialCaption);

    struct ButtonDef { Button b; const char *caption; const char *tip; QStyle::StandardPixmap icon; void (MethodWindow::*run)(); };
    // Toolbar order follows this list, while buttons_ is indexed by the Button value.
    const ButtonDef defs[] = {
        {Start, "Start měření", "start měření", QStyle::SP_MediaPlay, &MethodWindow::startMeasurement},
        {Stop, "Stop měření", "stop měření", QStyle::SP_MediaStop, &MethodWindow::stopMeasurement},
        {New, "Nový soubor", "nové měření s volbou", QStyle::SP_FileIcon, &MethodWindow::newFile},
        {Save, "Uložit soubor", "uložení dat do souboru", QStyle::SP_DialogSaveButton, &MethodWindow::saveFile},
        {Load, "Načíst soubor", "načtení dat ze souboru", QStyle::SP_DialogOpenButton, &MethodWindow::loadFile},
        {Print, "", "tisk výsledků", QStyle::SP_FileDialogDetailedView, &MethodWindow::printTable},
        {Analyse, "Analýza dat", "analýza dat v tabulce", QStyle::SP_FileDialogContentsView, &MethodWindow::analyse},
        {Export, "Do Excelu", "uložení tabulky do sešitu (.xlsx)", QStyle::SP_ArrowRight, &MethodWindow::exportTable},
    };
    // Indexed by Button value, so the order must stay in step with that enum.
    static const char *const keys[] = {"start", "stop", "novy", "save", "load", "tisk", "anal", "exel"};
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ButtonDef &s : defs) {
        QAction *a = toolbar_->addAction(greyedWhenDisabled(style()->standardIcon(s.icon)), QString::fromUtf8(s.caption));
        a->setToolTip(QString::fromUtf8(s.tip));
        a->setObjectName(QString::fromLatin1(keys[s.b]));
        connect(a, &QAction::triggered, this, s.run);
        buttons_[s.b] = a;
    }
    // LIMS export and ISO 11929 are offered only when the method can evaluate.
    if (d.evaluate) {
        // The results for a laboratory information system sit under "Do Excelu".
        auto *exports = new QMenu(this);
        lims_ = exports->addAction(QStringLiteral("Export pro LIMS (CSV, JSON)…"), this, &MethodWindow::exportLims);
        lims_->setObjectName(QStringLiteral("lims"));
        buttons_[Export]->setMenu(exports);
        // With MenuButtonPopup a click still runs the action, and only the arrow opens the menu.
        if (auto *tb = qobject_cast<QToolButton *>(toolbar_->widgetForAction(buttons_[Export])))
            tb->setPopupMode(QToolButton::MenuButtonPopup);
        iso_ = toolbar_->addAction(greyedWhenDisabled(style()->standardIcon(QStyle::SP_FileDialogInfoView)),
                                   QStringLiteral("ISO 11929"));
        iso_->setToolTip(QStringLiteral("meze podle ISO 11929 vedle NVA a NDA metody"));
        iso_->setObjectName(QStringLiteral("iso"));
        connect(iso_, &QAction::triggered, this, &MethodWindow::showIso11929);
    }
    if (d.repeatMenu) {
        auto *menu = new QMenu(this);
        nov_ = menu->addAction(QStringLiteral("Nové měření"), this, &MethodWindow::newMeasurement);
        opa_ = menu->addAction(QStringLiteral("Opakované měření"), this, &MethodWindow::repeatMeasurement);
        nov_->setObjectName(QStringLiteral("nov"));
        opa_->setObjectName(QStringLiteral("opa"));
        buttons_[New]->setMenu(menu);
        if (auto *tb = qobject_cast<QToolButton *>(toolbar_->widgetForAction(buttons_[New])))
            tb->setPopupMode(QToolButton::MenuButtonPopup);
    }

    status_->addWidget(statusLabel_, 1);
    status_->setSizeGripEnabled(false);
    status_->setVisible(d.statusBar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(view_, 1);
    layout->addWidget(status_);

    connect(view_, &SampleTableView::editRequested, this, &MethodWindow::editCell);
    // The popup is connected only for methods that ask for it.
    if (d.contextMenu)
        connect(view_, &SampleTableView::contextMenuRequested, this, &MethodWindow::showContextMenu);
    applyBackColour();
}

MethodWindow::~MethodWindow()
{
    // An open RepeatResultsDialog is closed first, because it works on this table.
    if (repeat_)
        repeat_->close();
    // The grid reads the table until it goes: end it while the table still exists.
    table_.cellChanged = nullptr;
    table_.layoutChanged = nullptr;
    // The view is a child and would otherwise be deleted by ~QWidget, after table_ has already
    // been destroyed.
    delete view_;
}

void MethodWindow::setInputs(std::unique_ptr<MethodInputs> inputs) { inputs_ = std::move(inputs); }

QString MethodWindow::statusText() const { return statusLabel_->text(); }

// Called at construction, on every show and on activation, so a colour chosen elsewhere reaches
// the window the next time it is seen.
void MethodWindow::applyBackColour()
{
    // The toolbar and the table's own background; cells a method colours keep their colours.
    const QColor colour = fromRgbValue(ctx_.state.cfg.windowBackColor);
    QPalette p = toolbar_->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    toolbar_->setAutoFillBackground(true);
    toolbar_->setPalette(p);
    QPalette grid = view_->palette();
    grid.setColor(QPalette::Base, colour);
    view_->setPalette(grid);
}

void MethodWindow::showExpectedEnd()
{
    // A start planchet of 0 or less is repaired to 1 before the end is estimated.
    if (ctx_.state.startPlanchet <= 0)
        ctx_.state.startPlanchet = 1;
    statusLabel_->setText(expectedEndText(table_, ctx_.state.cfg.currentMethod, ctx_.clock->now()));
}

void MethodWindow::rebuildHeaders()
{
    applyColumnLayout(d_, table_, ctx_);
    view_->applyLayout();
}

// Refused both when any series runs (the shared seriesRunning flag) and while this window is
// locked for its own run. A refusal beeps.
bool MethodWindow::refusedDuringRun()
{
    if (!ctx_.state.seriesRunning && !runLocked_)
        return false;
    ctx_.tone->play(500, 100);
    return true;
}

void MethodWindow::newFile()
{
    if (refusedDuringRun())
        return;
    // The caption changes before the question, so a cancelled answer still leaves the "Nový
    // soubor" caption.
    setWindowTitle(d_.newCaption);
    const QString answer = inputs_->text(QStringLiteral("Volba počtu misek"), QStringLiteral("Počet misek"),
                                         formatNumber(ctx_.state.cfg.planchetCount, QStringLiteral("###0")), 0);
    if (answer.isEmpty())
        return;
    // Updates stay off while the table is rebuilt, and the layout is applied once afterwards.
    view_->setUpdatesEnabled(false);
    newTable(d_, table_, ctx_, answer);
    view_->setUpdatesEnabled(true);
    view_->applyLayout();
    view_->scrollToTop();
    view_->setFocus();
    showExpectedEnd();
}

void MethodWindow::newMeasurement()
{
    if (refusedDuringRun())
        return;
    // Qualified because the member of the same name would otherwise be found.
    orva::newMeasurement(d_, table_, ctx_);
    view_->showCurrentFromTable();
    showExpectedEnd();
}

void MethodWindow::repeatMeasurement()
{
    if (refusedDuringRun())
        return;
    orva::repeatMeasurement(d_, table_, ctx_);
    view_->showCurrentFromTable();
    showExpectedEnd();
}

void MethodWindow::startMeasurement()
{
    if (refusedDuringRun())
        return;
    if (d_.startSetsMethod)
        ctx_.state.methodId = int16_t(d_.methodId);
    ctx_.state.runEntered = false;
    showExpectedEnd();
    table_.setSelection({1, 1, 1, 1});
    view_->showCurrentFromTable();
    QString path;
    // The loop ends on an accepted name. An empty answer or a path problem abandons the whole
    // start, and answering No to overwriting asks for the name again.
    for (;;) {
        const QString typed = inputs_->text(QStringLiteral("Zadej jméno souboru, do kterého se budou ukládat výsledky"),
                                            QStringLiteral("Jméno souboru"),
                                            proposedResultName(d_, ctx_.clock->now()), 0);
        if (typed.isEmpty())
            return;
        // The final path is the one checked: the name as typed says nothing about the result folder.
        path = ResultFilePathFor(ctx_, d_, typed);
        // A file the run could not save into would cost the whole series: refused before anything starts.
        if (const QString problem = resultPathProblem(typed, path); !problem.isEmpty()) {
            ctx_.dialogs->message(problem, QStringLiteral("Pozor ..."), MsgIcon::Warning);
            return;
        }
        if (!QFileInfo::exists(path))
            break;
        if (ctx_.dialogs->message(kOverwrite, QStringLiteral("Pozor ..."), MsgIcon::Question, MsgButtons::YesNo)
            == MsgResult::Yes)
            break;
    }
    // The result folder is created before the run needs it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ctx_.state.resultFilePath = path;
    // Told now, while the operator is here, not by every save of the run.
    warnUnstored(ctx_, path, unstoredCells(d_.methodId, table_));
    ctx_.state.runState = RunState::Measuring;
    ctx_.state.requestedTime = 1;
    ctx_.state.seriesRunning = true;
    // The window is the run's from here on: it says so, and only "Stop měření" stays.
    setRunLock(true);
    setCursor(Qt::BusyCursor);
    // The caption names the result file once there is one.
    hooks_.runSeries(d_, table_, [this, path] {
        resultPath_ = path;
        setWindowTitle(startCaption(d_, path, ctx_.clock->now()));
    });
    unsetCursor();
    setRunLock(false);
    // No command holds the line once the run is over, whatever lock a command left behind.
    commandLocked_ = false;
    stopPending_ = false;
    ctx_.state.seriesRunning = false;
    showExpectedEnd();
    // Only these two methods clear runEntered again at the end.
    if (d_.methodId == MethodAlpha4 || d_.methodId == MethodGeneralAlpha)
        ctx_.state.runEntered = false;
}

void MethodWindow::stopMeasurement()
{
    // Pressed while a command holds the line: carried out as soon as it has ended, never lost.
    if (commandLocked_) {
        stopPending_ = true;
        statusLabel_->setText(stopDeferredText());
        ctx_.status->setStatusText(stopDeferredText());
        return;
    }
    // Only the two Stop… rules call the measurement stop. StopOnly leaves every button and the
    // grid as they are.
    if (d_.stopRule == StopRule::StopThenEnable || d_.stopRule == StopRule::StopOnly) {
        hooks_.stopMeasurement();
    }
    ctx_.state.runState = RunState::Stopped;
    if (d_.stopRule == StopRule::StopOnly)
        return;
    // Under RequestOnly nothing is re-enabled here: a window not locked for a run only refreshes
    // its status.
    hooks_.endSpectrumWait();
    // A running series ends in order and unlocks the window itself.
    if (runLocked_)
        return;
    if (d_.stopRule == StopRule::EnableAll || d_.stopRule == StopRule::StopThenEnable)
        setRunLock(false);
    else if (d_.stopRule == StopRule::EnableGrid)
        view_->setEnabled(true);
    showExpectedEnd();
}

void MethodWindow::applyLocks()
{
    // Save and Stop share one condition. For example, not running with seriesButtonsLocked_ set
    // leaves Save and Stop off and the other six on.
    const bool stopSaveOff = seriesButtonsLocked_ || detectorButtonsOff_;
    for (int b = 0; b < ButtonCount; ++b)
        if (b != Stop)
            buttons_[b]->setEnabled(!runLocked_ && !(b == Save && stopSaveOff));
    // During a run Stop is the only enabled button, whatever the other flags say.
    buttons_[Stop]->setEnabled(runLocked_ || !stopSaveOff);
    if (iso_)
        iso_->setEnabled(!runLocked_);
    view_->setEnabled(!runLocked_);
}

void MethodWindow::setRunLock(bool locked)
{
    runLocked_ = locked;
    applyLocks();
}

void MethodWindow::setSeriesButtonsLocked(bool locked)
{
    seriesButtonsLocked_ = locked;
    applyLocks();
}

void MethodWindow::setDetectorButtonsEnabled(bool on)
{
    detectorButtonsOff_ = !on;
    applyLocks();
}

void MethodWindow::lockButtons(bool locked)
{
    commandLocked_ = locked;
    // stopPending_ is cleared before the call, and commandLocked_ is already false, so the
    // deferred Stop runs once and is carried out.
    if (!locked && stopPending_) {
        stopPending_ = false;
        stopMeasurement();
    }
}

void MethodWindow::markCurrentRow(int row)
{
    table_.setSelection({row, row, 1, 1});
    view_->showCurrentFromTable();
    // The scroll index is row − 1, clamped at 0 so that row 0 scrolls to the top.
    view_->scrollTo(view_->model()->index(std::max(0, row - 1), 0));
}

void MethodWindow::colourCurrentRow(int rgb)
{
    // Low byte red, as in fromRgbValue.
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    const int row = table_.currentRow();
    for (int c = 0; c < table_.columnCount(); ++c)
        if (table_.background(row, c) != colour)   // asked at every poll of a wait
            table_.setBackground(row, c, colour);
}

void MethodWindow::saveFile()
{
    if (refusedDuringRun())
        return;
    const QString folder = QDir(ctx_.home).filePath(d_.resultFolder);
    QString path = ctx_.dialogs->saveFile(kSaveTitle, folder, d_.filter, 1, QString());
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the method's, or "Načíst" would never offer it.
    if (QFileInfo(path).suffix().isEmpty())
        path += d_.extension;
    if (QFileInfo::exists(path)
        && ctx_.dialogs->message(kOverwrite, QStringLiteral("Pozor ..."), MsgIcon::Question, MsgButtons::YesNo)
               != MsgResult::Yes)
        return;
    view_->setUpdatesEnabled(false);
    const SaveOutcome out = SaveTable(ctx_, d_.methodId, table_, path);
    view_->setUpdatesEnabled(true);
    // A failed save with no failedCaption leaves the caption as it was. Unstored cells are
    // reported either way.
    if (out.saved) {
        resultPath_ = path;
        setWindowTitle(savedCaption(d_, path, ctx_.state.tableStamp));
    } else if (!out.failedCaption.isEmpty()) {
        setWindowTitle(out.failedCaption);
    }
    warnUnstored(ctx_, path, out.unstored);
    showExpectedEnd();
}

void MethodWindow::loadFile()
{
    if (refusedDuringRun())
        return;
    const QString folder = QDir(ctx_.home).filePath(d_.resultFolder);
    const QString path = ctx_.dialogs->openFile(kLoadTitle, folder, d_.filter, 1, QString());
    if (!path.isEmpty())
        loadPath(path);
}

void MethodWindow::loadPath(const QString &path)
{
    // Checked again because loadPath can be reached without loadFile.
    if (refusedDuringRun())
        return;
    view_->setUpdatesEnabled(false);
    // The window's own method chooses the reader, whatever method was used last.
    const LoadOutcome out = LoadTable(ctx_, d_.methodId, table_, path);
    view_->setUpdatesEnabled(true);
    if (out.status == LoadStatus::Loaded) {
        ctx_.state.resultFilePath = path;
        resultPath_ = path;
        if (d_.afterLoad)
            d_.afterLoad(table_, ctx_);
        table_.setSelection({1, 1, 1, 1});
    }
    // A reader's own caption wins even on failure; otherwise only a successful load sets the saved
    // caption.
    if (!out.caption.isEmpty())
        setWindowTitle(out.caption);
    else if (out.status == LoadStatus::Loaded)
        setWindowTitle(savedCaption(d_, path, ctx_.state.tableStamp));
    // The layout is reapplied even after a failed load, which may have resized the table.
    view_->applyLayout();
    showExpectedEnd();
}

TableOutput MethodWindow::output() const
{
    // The caption the operator sees: the frame's, when the window sits in the main window.
    const auto *sub = qobject_cast<const QMdiSubWindow *>(parentWidget());
    const QString caption = sub ? sub->windowTitle() : windowTitle();
    return TableOutput{d_, table_, caption, resultPath_, view_->font().pointSizeF()};
}

void MethodWindow::printTable()
{
    // The printout moves the current cell: never in the table a run writes into.
    if (runLocked_) {
        ctx_.tone->play(500, 100);
        return;
    }
    // The printout is laid out with the first row and column in view; the grid is left so.
    setFocus();
    table_.setSelection({1, 1, 1, 1});
    view_->showCurrentFromTable();
    view_->scrollToTop();
    view_->horizontalScrollBar()->setValue(0);
    hooks_.print(output());
    showExpectedEnd();
}

void MethodWindow::analyse()
{
    if (refusedDuringRun())
        return;
    if (d_.evaluate) {
        view_->setUpdatesEnabled(false);
        // A default request has fromRun false and no listeners. The evaluation's result is not
        // used here.
        d_.evaluate(table_, ctx_, EvaluationRequest{});
        view_->setUpdatesEnabled(true);
    }
    showExpectedEnd();
}

void MethodWindow::exportTable()
{
    // No run check here, but applyLocks disables the button while this window runs.
    hooks_.exportTable(output());
    showExpectedEnd();
}

void MethodWindow::exportLims()
{
    hooks_.exportLims(output());
}

void MethodWindow::showIso11929()
{
    hooks_.showIso11929(output(), this);
}

void MethodWindow::editCell(int row, int column)
{
    if (refusedDuringRun())
        return;
    // The current cell is set before planning, because the plan is worked out from the table.
    table_.setCurrent(row, column);
    const EditPlan plan = planCellEdit(d_, table_, ctx_, row, column);
    // The aerosol window sets the voltages of its standard with every edit (never during a run).
    if (d_.editSelectsStandard && ctx_.state.runState != RunState::Measuring)
        hooks_.selectStandardEntry();
    QString answer;
    switch (plan.action) {
    case EditAction::Nothing:
        return;
    case EditAction::Beep:
        ctx_.tone->play(500, 100);
        return;
    case EditAction::Repeat:
        openRepeatDialog(row, plan.caption);
        return;
    case EditAction::Code:
        answer = inputs_->code(plan.caption, d_.codesOffered, plan.defaultText);
        break;
    case EditAction::Standard: {
        QStringList names;
        for (const auto &s : ctx_.state.cfg.standards)
            names << s.name;
        answer = inputs_->standard(plan.caption, names, d_.standardOption);
        break;
    }
    case EditAction::Text:
        answer = inputs_->text(plan.prompt, plan.caption, plan.defaultText, plan.maxLength);
        break;
    }
    // An empty answer from a cancelled dialog also reaches applyCellAnswer, which decides what it
    // means under alwaysWrite.
    applyCellAnswer(d_, table_, ctx_, row, column, plan, answer);
    view_->setFocus();
}

void MethodWindow::openRepeatDialog(int row, const QString &caption)
{
    // At most one repeat dialog per window: an older one is closed first.
    if (repeat_)
        repeat_->close();
    repeat_ = new RepeatResultsDialog(ctx_, table_, d_.methodId, row, caption, this);
    repeat_->showSpectra = hooks_.showSpectra;
    repeat_->closeSpectra = hooks_.closeSpectra;
    connect(repeat_, &RepeatResultsDialog::cellSelected, view_, &SampleTableView::showCurrentFromTable);
    view_->showCurrentFromTable();
    connect(repeat_, &QDialog::finished, this, [this] {
        hooks_.tileWindows();
    });
    // A modal dialog blocks here until it is closed. A modeless one returns at once and tiles the
    // windows when it finishes.
    if (d_.repeatModal)
        repeat_->exec();
    else
        repeat_->show();
}

void MethodWindow::showContextMenu(const QPoint &pos)
{
    if (refusedDuringRun())
        return;
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("Kopírovat"));
    // The shortcuts are only shown in the menu. The keys themselves go to the view's key handler.
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QAction *paste = menu.addAction(QStringLiteral("Vložit"));
    paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    QAction *del = menu.addAction(QStringLiteral("Vymazat"));
    del->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    QAction *chosen = menu.exec(pos);
    if (chosen == copy) {
        // The copy goes through the view's shared GridClipboard, so its remembered block is the
        // one keyboard pastes use.
        QApplication::clipboard()->setText(view_->clipboard.copy(table_));
    } else if (chosen == paste) {
        view_->clipboard.paste(table_, QApplication::clipboard()->text());
        view_->showCurrentFromTable();
    } else if (chosen == del) {
        view_->clipboard.menuDelete(table_);
        view_->showCurrentFromTable();
    }
}

void MethodWindow::closeEvent(QCloseEvent *e)
{
    // The run writes into this table until it ends: the window stays while its series runs.
    if (runLocked_) {
        e->ignore();
        ctx_.tone->play(500, 100);
        return;
    }
    // A discarding window closes and, through WA_DeleteOnClose, is deleted together with its
    // table.
    if (d_.closeDiscards) {
        e->accept();
        return;
    }
    // The table is kept: the window only goes out of the way.
    e->ignore();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMinimized();
    else
        showMinimized();
}

void MethodWindow::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Only activation, not deactivation, repaints the colour.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        applyBackColour();
}

void MethodWindow::showEvent(QShowEvent *e)
{
    // Opened again after the colour was chosen in the "?" window.
    applyBackColour();
    QWidget::showEvent(e);
}

} // namespace orva
