/*
 * Shows the ISO 11929 characteristic limits of a method window's sample rows in a read-only grid.
 * The rows come from iso11929Report, which works on a detached copy of the window's table and on
 * the current detection targets. Editing a target field stores the target in the settings and
 * rebuilds the report. "Nastavit časy" instead plans counting times on the window's live table,
 * writes them after a Yes, then takes a fresh copy of that table and rebuilds. Print and export
 * hand the report's table, not the window's, to the window's hooks under a path beside the result
 * file. installIso11929View registers the hook that opens the dialog over a window.
 */
#include "Iso11929Dialog.h"
#include "AppContext.h"
#include "Iso11929Plan.h"
#include "MethodWindow.h"
#include "Numbers.h"
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

QString plain(double v)
{
    // Used only for k(1−α), k(1−β) and u_rel(w) in the notes.
    return plainNumber(v, Precision::Single);   // the constants are single-precision fields
}

// Beside the result file: "12131400.BET" gives "12131400_ISO.BET", so that the workbook of the
// view does not take the name of the table's own.
QString isoPath(const QString &resultPath)
{
    // Without a result path the output carries no path at all.
    if (resultPath.isEmpty())
        return {};
    const QFileInfo fi(resultPath);
    // completeBaseName keeps everything before the last dot, so "a.b.BET" gives "a.b_ISO.BET".
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_ISO.") + fi.suffix());
}

// Copies the table without its change callbacks, so that nothing done to the copy reaches whoever
// listens to the original.
SampleTable detached(const SampleTable &t)
{
    SampleTable copy = t;
    copy.cellChanged = nullptr;   // the window's grid must not hear of the copy
    copy.layoutChanged = nullptr;
    return copy;
}

const QString kTitle = QStringLiteral("ISO 11929");

} // namespace

// report_ is computed in the initializer list from table_ and targets_. This works only because
// both are declared before report_ in the class, since members initialize in declaration order.
// method_ binds to window.method by reference, so that description must outlive the dialog.
Iso11929Dialog::Iso11929Dialog(const TableOutput &window, AppContext &ctx,
                               std::function<void(const TableOutput &)> print,
                               std::function<void(const TableOutput &)> exportTable,
                               std::function<SampleTable *()> liveTable, QWidget *parent)
    : QDialog(parent), method_(window.method), ctx_(ctx), caption_(window.caption), resultPath_(window.resultPath),
      fontPoints_(window.fontPoints), table_(detached(window.table)), targets_(window.method.methodId, ctx.settings),
      report_(iso11929Report(window.method, table_, ctx.state.cfg, targets_)), printFn_(std::move(print)),
      exportFn_(std::move(exportTable)), liveTable_(std::move(liveTable)), notes_(new QLabel(this)),
      grid_(new QTableWidget(this)), print_(new QPushButton(QStringLiteral("Tisk"), this)),
      export_(new QPushButton(QStringLiteral("Do Excelu"), this)),
      setTimes_(new QPushButton(QStringLiteral("Nastavit časy"), this))
{
    setObjectName(QStringLiteral("iso11929"));
    setWindowTitle(QStringLiteral("ISO 11929 – ") + caption_);
    // The dialog is created with new and shown modeless, so closing it frees it.
    setAttribute(Qt::WA_DeleteOnClose);

    grid_->verticalHeader()->hide();
    notes_->setWordWrap(true);

    // One field per kind of result: the target detection limit y# it is held to.
    auto *targetsRow = new QHBoxLayout;
    const std::vector<TargetKind> &kinds = targets_.kinds();
    // The index i is captured by value, so each field applies its own kind. targetFields_ is
    // filled in the same order, so targetFields_[i] always matches kinds()[i].
    for (size_t i = 0; i < kinds.size(); ++i) {
        const TargetKind &k = kinds[i];
        QString label = QStringLiteral("Cílová mez detekce y#");
        if (!k.label.isEmpty())
            label += QStringLiteral(" (") + k.label + u')';
        if (!k.unit.isEmpty())
            label += QStringLiteral(" [") + k.unit + u']';
        // A kind without a target starts with an empty field, which shows the placeholder.
        auto *field = new QLineEdit(targetShown(targets_.value(k)), this);
        field->setObjectName(QStringLiteral("cil_") + k.key);
        field->setPlaceholderText(QStringLiteral("bez cíle"));
        field->setMaximumWidth(120);
        // editingFinished fires on Enter or when the field loses focus.
        connect(field, &QLineEdit::editingFinished, this, [this, i] { applyTarget(int(i)); });
        targetsRow->addWidget(new QLabel(label + u':', this));
        targetsRow->addWidget(field);
        targetFields_.push_back(field);
    }
    targetsRow->addStretch(1);

    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    setTimes_->setToolTip(QStringLiteral("časy měření řádků podle cílové meze detekce"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The empty-function case is not reached from the button, because fillGrid disables print and
    // export when their function is empty.
    connect(print_, &QPushButton::clicked, this, [this] { printFn_(output()); });
    connect(export_, &QPushButton::clicked, this, [this] { exportFn_(output()); });
    connect(setTimes_, &QPushButton::clicked, this, &Iso11929Dialog::setPlannedTimes);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(setTimes_);
    buttons->addWidget(print_);
    buttons->addWidget(export_);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notes_);
    layout->addLayout(targetsRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    // fillGrid also writes the notes and sets the enabled state of the three action buttons.
    fillGrid();
    resize(1100, 420);
}

QString Iso11929Dialog::targetShown(const std::optional<double> &v) const
{
    if (!v)
        return {};
    // Any '.' in the shortest text is swapped for decimalSeparator(), so a text such as 0.5 reads
    // 0,5 where that separator is a comma.
    return shortestText(*v).replace(u'.', decimalSeparator());
}

void Iso11929Dialog::fillGrid()
{
    // Row 0 of the report table is its header. It becomes the grid's horizontal header, so report
    // row r is grid row r − 1, and a header-only report gives an empty grid.
    const SampleTable &t = report_.table;
    grid_->clear();
    grid_->setRowCount(t.rowCount() - 1);
    grid_->setColumnCount(t.columnCount());
    for (int c = 0; c < t.columnCount(); ++c)
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(t.text(0, c)));
    for (int r = 1; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c) {
            auto *item = new QTableWidgetItem(t.text(r, c));
            // Leaving out ItemIsEditable makes every cell read-only.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignVCenter | (t.alignment(c) == CellAlign::Left ? Qt::AlignLeft : Qt::AlignRight));
            grid_->setItem(r - 1, c, item);
        }
    // A result whose detection limit misses its target stands out.
    for (int r : report_.missed)
        for (int c : {int(isoreport::DetectionLimit), int(isoreport::TargetMet)}) {
            // missed holds report-table rows that count the header row, hence r − 1. The loop
            // above gave every cell an item, so item() is never null here.
            QTableWidgetItem *item = grid_->item(r - 1, c);
            item->setBackground(QColor(255, 200, 200));
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    grid_->resizeColumnsToContents();
    notes_->setText(notes());
    // All three actions need at least one sample row. "Nastavit časy" also needs some kind with a
    // target and a live-table function.
    const bool rows = t.rowCount() > 1;
    print_->setEnabled(rows && printFn_);
    export_->setEnabled(rows && exportFn_);
    bool anyTarget = false;
    for (const TargetKind &k : targets_.kinds())
        anyTarget |= targets_.value(k).has_value();
    setTimes_->setEnabled(rows && anyTarget && liveTable_);
}

void Iso11929Dialog::rebuild()
{
    // The report is built again from table_, the copy, so edits made in the window after opening
    // are not seen until setPlannedTimes takes a fresh copy.
    report_ = iso11929Report(method_, table_, ctx_.state.cfg, targets_);
    fillGrid();
}

QString Iso11929Dialog::notes() const
{
    QStringList lines;
    // Only the header row means the evaluation gave no sample.
    if (report_.table.rowCount() <= 1) {
        lines << QStringLiteral("Žádný řádek tabulky nemá vyhodnocený vzorek (chybí pozadí, časy nebo impulzy?).");
    } else {
        // The report overwrites kAlpha, kBeta and u_rel(w) for each sample row, so the values
        // shown here are those of the last sample row.
        lines << QStringLiteral("Charakteristické meze podle ISO 11929-1 ze stejných impulzů, pozadí a faktoru K jako "
                                "výsledek metody: k(1−α) = %1 (kvantil NVA metody), k(1−β) = %2 (kvantil NDA metody), "
                                "u_rel(w) = %3 (s metody), interval pokrytí 95 %.")
                     .arg(plain(report_.kAlpha), plain(report_.kBeta), plain(report_.relativeUncertainty));
        lines << QStringLiteral("y – výsledek (A bez oříznutí na nulu), u(y) – jeho standardní nejistota, y* – práh "
                                "rozhodování, y# – mez detekce, ŷ – nejlepší odhad, u(ŷ) – jeho nejistota.");
        lines << QStringLiteral("cíl y# – cílová mez detekce, cíl splněn – ano, je-li y# nejvýše cíl; čas pro cíl – "
                                "nejkratší celkový čas měření n·t [s], při němž y# dosáhne cíle se stejným pozadím, "
                                "účinností a kvantily („nedosažitelný“, když cíle nedosáhne žádný čas).");
        // Example: 2 rows in missed out of a 6-row table gives "2 z 5 vzorků".
        if (!report_.missed.isEmpty())
            lines << QStringLiteral("Cílovou mez detekce nesplňuje %1 z %2 vzorků.")
                         .arg(report_.missed.size())
                         .arg(report_.table.rowCount() - 1);
    }
    for (const QString &p : targets_.problems())
        lines << p;
    // tableUpToDate is false when the quiet evaluation changed any cell of the table it was given.
    if (!report_.tableUpToDate)
        lines << QStringLiteral("Tabulka nebyla po poslední změně vyhodnocena: údaje odpovídají tomu, co dá „Analýza dat“.");
    for (const QString &m : report_.messages)
        lines << QStringLiteral("Vyhodnocení: ") + QString(m).replace(u'\n', u' ');
    return lines.join(u'\n');
}

void Iso11929Dialog::applyTarget(int kind)
{
    const TargetKind &k = targets_.kinds()[size_t(kind)];
    QLineEdit *field = targetFields_[size_t(kind)];
    // parsed is empty when the text is refused. Its inner value is empty for a blank field, which
    // means no target.
    const auto parsed = parseTarget(field->text());
    if (!parsed) {
        // The field goes back to the target in force before the warning shows.
        field->setText(targetShown(targets_.value(k)));
        ctx_.dialogs->message(QStringLiteral("Cílová mez detekce musí být číslo větší než 0; prázdné pole znamená bez cíle."),
                              kTitle, MsgIcon::Warning);
        return;
    }
    // An unchanged target is neither saved nor rebuilt.
    if (*parsed == targets_.value(k))
        return;
    targets_.set(k, *parsed);
    field->setText(targetShown(*parsed));
    ctx_.settings.setTarget(k.key, targetText(*parsed));
    // A failed save still leaves the new target in force in targets_ and in the settings, and the
    // rebuild goes ahead.
    if (const QString why = ctx_.settings.save(); !why.isEmpty())
        ctx_.dialogs->message(QStringLiteral("Cílová mez detekce platí do konce programu, do souboru ORVA-CZ.INI ji "
                                             "nelze uložit:\r") + why,
                              kTitle, MsgIcon::Warning);
    rebuild();
}

void Iso11929Dialog::setPlannedTimes()
{
    // The function gives nullptr once the window is gone.
    SampleTable *live = liveTable_ ? liveTable_() : nullptr;
    // The run writes into the window's table: nothing is set while a series runs.
    if (!live || ctx_.state.seriesRunning) {
        // This refusal is signalled only by the tone, with no message.
        ctx_.tone->play(500, 100);
        return;
    }
    // Planning evaluates the live table, not table_, so it sees the window's current cells.
    const TimePlanning planning = planCountingTimes(method_, *live, ctx_.state.cfg, targets_);
    QStringList changes, kept;
    for (int r : planning.withoutBackground)
        kept << QStringLiteral("řádek %1 (miska %2): pozadí ještě není změřeno").arg(r).arg(live->text(r, 0).trimmed());
    std::vector<std::pair<int, QString>> writes;
    for (const RowPlan &p : planning.rows) {
        // Rows whose kind has no target are left out of both lists.
        if (!p.target)
            continue;
        const QString row = QStringLiteral("řádek %1 (miska %2)").arg(p.row).arg(live->text(p.row, 0).trimmed());
        if (!p.plan.reachable) {
            kept << row + QStringLiteral(": cíl je nedosažitelný");
            continue;
        }
        if (!p.fits) {
            kept << row + QStringLiteral(": potřebný čas %1 s na cyklus je nad nejdelším časem %2 s")
                              .arg(p.cycleTime)
                              .arg(planning.longestCycleTime);
            continue;
        }
        // Column 4 holds the per-cycle time. The comparison is textual, so a cell "60.0" with a
        // plan of 60 s counts as a change.
        const QString now = live->text(p.row, 4).trimmed();
        const QString planned = QString::number(p.cycleTime);
        if (now == planned)
            continue;
        // An empty cell shows as "–", and the cycle count is added only when n > 1.
        changes << row + QStringLiteral(": %1 s → %2 s").arg(now.isEmpty() ? QStringLiteral("–") : now, planned)
                       + (p.cycles > 1 ? QStringLiteral(" (× %1 cyklů)").arg(p.cycles) : QString());
        writes.emplace_back(p.row, planned);
    }
    // With nothing to write, the user gets only information about the rows, and no question is
    // asked.
    if (writes.empty()) {
        ctx_.dialogs->message(QStringLiteral("Žádný čas měření není třeba měnit.")
                                  + (kept.isEmpty() ? QString() : u'\r' + kept.join(u'\r')),
                              kTitle, MsgIcon::Information);
        return;
    }
    QString text = QStringLiteral("Nastavit časy měření (na jeden cyklus) podle cílové meze detekce?\r") + changes.join(u'\r');
    if (!kept.isEmpty())
        text += QStringLiteral("\rBeze změny zůstávají:\r") + kept.join(u'\r');
    // Any answer but Yes leaves the window's table untouched.
    if (ctx_.dialogs->message(text, kTitle, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // Nothing is written until the whole list has been confirmed.
    for (const auto &[row, planned] : writes)
        live->setText(row, 4, planned);
    // The new copy also picks up any other edits made in the window since the dialog opened.
    table_ = detached(*live);
    rebuild();
}

TableOutput Iso11929Dialog::output() const
{
    // Print and export get the report's rows, a caption ending in " – ISO 11929" and the "_ISO"
    // path.
    return TableOutput{method_, report_.table, caption_ + QStringLiteral(" – ISO 11929"), isoPath(resultPath_), fontPoints_};
}

void installIso11929View(AppContext &ctx, WindowHooks &hooks)
{
    // The hook captures ctx and hooks by reference, so both must outlive every call of the hook.
    hooks.showIso11929 = [&ctx, &hooks](const TableOutput &window, QWidget *over) {
        std::function<SampleTable *()> live;
        // Only a MethodWindow gives a live table. Over any other widget the function stays empty
        // and "Nastavit časy" stays disabled.
        if (auto *w = qobject_cast<MethodWindow *>(over)) {
            // The QPointer turns null when the window is destroyed, so the function then returns
            // nullptr.
            QPointer<MethodWindow> guard(w);
            live = [guard]() -> SampleTable * { return guard ? &guard->table() : nullptr; };
        }
        // The dialog is parented to the window, so Qt deletes it with the window if it is still
        // open then.
        auto *view = new Iso11929Dialog(window, ctx, hooks.print, hooks.exportTable, live, over);
        view->show();
    };
}

} // namespace orva
