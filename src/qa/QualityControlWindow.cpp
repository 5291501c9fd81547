/*
 * Builds the quality-control window and keeps it in step with the data. The constructor reads the
 * whole history, sets the period and reference pickers to the span of dates found, and builds the
 * first report. reload rereads with the chosen method and period, and applyReference rebuilds the
 * report from the kept history_. fillLists then repopulates the series list, the dispersion table,
 * the problem list and the summary, and selectSeries fills the chart and the signal table for one
 * series. saveReport writes report_ as PDF or CSV, and the journal tab works apart from the
 * report.
 */
#include "QualityControlWindow.h"
#include "AppContext.h"
#include "ControlChartView.h"
#include "FileJournal.h"
#include "Files.h"
#include "MethodRegistry.h"
#include "QcPdf.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva::qa {

namespace {

// Dates show as day.month.year and can be picked from a popup calendar.
QDateEdit *dateEdit(QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setCalendarPopup(true);
    return e;
}

// Unlike the CSV, cells here use the dd.MM.yyyy form of the date pickers.
QString when(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

// Items get no ItemIsEditable flag, so cells can be selected but not edited. The table owns each
// item, and the row must already exist.
void fillRow(QTableWidget *t, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        t->setItem(row, c, item);
    }
}

// Starts with no rows; the fill methods insert them.
QTableWidget *table(const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

QualityControlWindow::QualityControlWindow(AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), method_(new QComboBox(this)), from_(dateEdit(this)), to_(dateEdit(this)),
      refFrom_(dateEdit(this)), refTo_(dateEdit(this)), list_(new QListWidget(this)), chart_(new ControlChartView(this)),
      signals_(table({QStringLiteral("Uloženo"), QStringLiteral("Soubor"), QStringLiteral("Řádek"), QStringLiteral("Hodnota"),
                      QStringLiteral("z"), QStringLiteral("Pravidlo")}, this)),
      dispersion_(table({QStringLiteral("Uloženo"), QStringLiteral("Soubor"), QStringLiteral("Řádek"), QStringLiteral("Kód"),
                         QStringLiteral("Cyklů"), QStringLiteral("χ²"), QStringLiteral("p"), QStringLiteral("Nález")}, this)),
      problems_(new QListWidget(this)), summary_(new QLabel(this)),
      journal_(table({QStringLiteral("Řádek deníku"), QStringLiteral("Čas (UTC)"), QStringLiteral("Uživatel"),
                      QStringLiteral("Počítač"), QStringLiteral("Program"), QStringLiteral("Akce"), QStringLiteral("Změny")},
                     this)),
      journalSummary_(new QLabel(this))
{
    setObjectName(QStringLiteral("kontrolaKvality"));
    setWindowTitle(QStringLiteral("Kontrola kvality"));
    // The first entry carries method id 0, which options() passes on as the method for the history
    // read.
    method_->addItem(QStringLiteral("všechny metody"), 0);
    for (const MethodDescription &d : allMethodDescriptions())
        method_->addItem(d.caption, d.methodId);

    auto *load = new QPushButton(QStringLiteral("Načíst"), this);
    auto *apply = new QPushButton(QStringLiteral("Přepočítat"), this);
    auto *save = new QPushButton(QStringLiteral("Uložit zprávu…"), this);
    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    // Object names let these buttons be found by name with findChild.
    load->setObjectName(QStringLiteral("nacist"));
    save->setObjectName(QStringLiteral("ulozit"));
    connect(load, &QPushButton::clicked, this, &QualityControlWindow::reload);
    connect(apply, &QPushButton::clicked, this, &QualityControlWindow::applyReference);
    connect(save, &QPushButton::clicked, this, &QualityControlWindow::saveReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A change of current row shows that series. fillLists blocks this signal while it rebuilds
    // the list.
    connect(list_, &QListWidget::currentRowChanged, this, &QualityControlWindow::selectSeries);

    auto *controls = new QHBoxLayout;
    auto *period = new QFormLayout;
    period->addRow(QStringLiteral("Metoda:"), method_);
    auto *range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(new QLabel(QStringLiteral("až"), this));
    range->addWidget(to_);
    period->addRow(QStringLiteral("Období:"), range);
    auto *ref = new QHBoxLayout;
    ref->addWidget(refFrom_);
    ref->addWidget(new QLabel(QStringLiteral("až"), this));
    ref->addWidget(refTo_);
    period->addRow(QStringLiteral("Referenční období:"), ref);
    controls->addLayout(period);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(apply);
    buttons->addWidget(save);
    buttons->addStretch(1);
    controls->addLayout(buttons);
    controls->addWidget(summary_, 1);
    summary_->setWordWrap(true);

    auto *tabs = new QTabWidget(this);
    tabs->addTab(signals_, QStringLiteral("Signály pravidel"));
    tabs->addTab(dispersion_, QStringLiteral("Rozptyl opakování (χ²)"));
    tabs->addTab(problems_, QStringLiteral("Nečitelné soubory"));
    // The journal of one result file: who changed it when, and whether it is still what was saved.
    auto *journalPage = new QWidget(this);
    auto *chooseFile = new QPushButton(QStringLiteral("Deník souboru…"), journalPage);
    chooseFile->setObjectName(QStringLiteral("denik"));
    connect(chooseFile, &QPushButton::clicked, this, &QualityControlWindow::chooseJournalFile);
    journalSummary_->setWordWrap(true);
    auto *journalTop = new QHBoxLayout;
    journalTop->addWidget(chooseFile);
    journalTop->addWidget(journalSummary_, 1);
    auto *journalLayout = new QVBoxLayout(journalPage);
    journalLayout->addLayout(journalTop);
    journalLayout->addWidget(journal_, 1);
    tabs->addTab(journalPage, QStringLiteral("Deník změn"));
    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(chart_);
    right->addWidget(tabs);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(list_);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    list_->setWordWrap(true);
    list_->setSpacing(3);
    list_->setMinimumWidth(300);
    // Initial widths in pixels of the series list and of the chart side.
    split->setSizes({340, 860});

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);
    resize(1200, 800);

    // The whole history first; period and reference then span what was found.
    HistoryOptions all;
    // Only home is set. Method and period keep their default values for this first read.
    all.home = ctx_.home;
    history_ = readHistory(all, ctx_.state.cfg);
    // Both bounds start at today and the first point replaces them, so with no points the period
    // and the reference are today only. Points from 3 March and 20 May give both ranges 3 March to
    // 20 May.
    QDate first = QDate::currentDate(), last = first;
    bool any = false;
    for (const auto &[key, points] : history_.series)
        for (const ChartPoint &p : points) {
            first = any ? std::min(first, p.when.date()) : p.when.date();
            last = any ? std::max(last, p.when.date()) : p.when.date();
            any = true;
        }
    setPeriod(first, last);
    setReference(first, last);
    // Calls applyReference rather than reload, so the history just read is not read a second time.
    applyReference();
}

// The reference dates are not part of the options; applyReference hands them to buildReport
// separately.
HistoryOptions QualityControlWindow::options() const
{
    HistoryOptions o;
    o.home = ctx_.home;
    o.method = method_->currentData().toInt();
    o.from = from_->date();
    o.to = to_->date();
    return o;
}

void QualityControlWindow::setPeriod(const QDate &from, const QDate &to)
{
    from_->setDate(from);
    to_->setDate(to);
}

void QualityControlWindow::setReference(const QDate &from, const QDate &to)
{
    refFrom_->setDate(from);
    refTo_->setDate(to);
}

void QualityControlWindow::reload()
{
    // The reference pickers stay as they are, so the new history is charted against the same
    // reference period.
    history_ = readHistory(options(), ctx_.state.cfg);
    applyReference();
}

void QualityControlWindow::applyReference()
{
    // Works on the kept history_. The method and period pickers reach the data only through
    // reload; here options() is only recorded in the report.
    report_ = buildReport(history_, options(), refFrom_->date(), refTo_->date());
    fillLists();
}

void QualityControlWindow::fillLists()
{
    // currentRow is -1 when nothing is selected, and 0 is kept in that case.
    const int keep = std::max(list_->currentRow(), 0);
    // Signals stay blocked while the list is cleared and refilled, so selectSeries does not run on
    // a half-built list.
    list_->blockSignals(true);
    list_->clear();
    for (const SeriesReport &s : report_.series) {
        const int n = s.chart.alarms();
        QString text = seriesTitle(s.key) + QStringLiteral(" – %1 bodů").arg(s.points.size());
        // Series with at least one signal get a warning sign, their signal count and red text.
        if (n)
            text = QStringLiteral("⚠ ") + text + QStringLiteral(", signálů %1").arg(n);
        auto *item = new QListWidgetItem(text);
        if (n)
            item->setForeground(QColor(200, 0, 0));
        list_->addItem(item);
    }
    list_->blockSignals(false);

    dispersion_->setRowCount(0);
    for (const DispersionRow &d : report_.dispersion) {
        // Only flagged rows go into the table, while the summary counts both all tested rows and
        // the flagged ones.
        if (d.test.flag == DispersionFlag::None)
            continue;
        const int r = dispersion_->rowCount();
        dispersion_->insertRow(r);
        fillRow(dispersion_, r, {when(d.when), d.file, QString::number(d.row), d.code, QString::number(d.test.cycles),
                                 QString::number(d.test.chiSquare, 'g', 4), QString::number(d.test.pUpper, 'g', 3),
                                 dispersionText(d.test.flag)});
    }
    problems_->clear();
    for (const Problem &p : report_.problems)
        problems_->addItem(p.file + QStringLiteral(": ") + p.reason);
    summary_->setText(QStringLiteral("Souborů přečteno: %1, nečitelných: %2. Řad: %3, signálů pravidel: %4. "
                                     "Řádků s opakováním: %5, s odchylkou rozptylu: %6.")
                          .arg(report_.filesRead).arg(report_.problems.size()).arg(report_.series.size())
                          .arg(report_.alarms()).arg(report_.dispersion.size()).arg(report_.dispersionFlags()));
    if (!report_.series.empty()) {
        // The kept row is clamped to the new series count, e.g. row 5 with 3 series becomes row 2.
        // selectSeries is also called directly, so the chart and the signal table follow the new
        // report whether or not currentRowChanged fires.
        list_->setCurrentRow(std::min(keep, int(report_.series.size()) - 1));
        selectSeries(list_->currentRow());
    } else {
        // With no series the chart is cleared and the signal table emptied.
        selectSeries(-1);
    }
}

void QualityControlWindow::selectSeries(int index)
{
    // Any index out of range, -1 included, shows no series.
    const bool valid = index >= 0 && index < int(report_.series.size());
    chart_->showSeries(valid ? &report_.series[size_t(index)] : nullptr);
    signals_->setRowCount(0);
    if (!valid)
        return;
    const SeriesReport &s = report_.series[size_t(index)];
    for (size_t i = 0; i < s.points.size(); ++i) {
        // Points without a rule mask are skipped. chart.points is read at the same index as
        // points.
        if (!s.chart.points[i].rules)
            continue;
        const int r = signals_->rowCount();
        signals_->insertRow(r);
        fillRow(signals_, r, {when(s.points[i].when), s.points[i].file, QString::number(s.points[i].row),
                              QString::number(s.points[i].value, 'g', 5), QString::number(s.chart.points[i].z, 'f', 2),
                              ruleNames(s.chart.points[i].rules)});
    }
}

void QualityControlWindow::saveReport()
{
    const QString path = ctx_.dialogs->saveFile(QStringLiteral("Uložení zprávy kontroly kvality"), ctx_.home,
                                                QStringLiteral("Zpráva PDF (*.pdf)|*.pdf|Data CSV (*.csv)|*.csv"), 1,
                                                QStringLiteral("kontrola_kvality.pdf"));
    // An empty path means nothing was chosen.
    if (path.isEmpty())
        return;
    QString error;
    // The format follows the suffix of the chosen path, not the filter: .pdf in any letter case
    // gives PDF, and any other suffix, e.g. zprava.txt, gives CSV.
    const bool pdf = QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    const bool ok = pdf ? writeReportPdf(path, report_, &error) : writeFileAtomically(path, reportCsv(report_), &error);
    // Both writers fill error with the reason on failure, and the message shows it under its first
    // line.
    if (!ok)
        ctx_.dialogs->message(QStringLiteral("Zprávu nelze uložit.\r") + error, QStringLiteral("Chyba"), MsgIcon::Error);
}

void showQualityControl(AppContext &ctx, QWidget *mainWindow, QPointer<QualityControlWindow> &window)
{
    // window is a QPointer, which turns null once the window deleted on close is gone, so the next
    // call builds a fresh window. While the window lives, the same one is shown and raised with
    // its state.
    if (!window) {
        window = new QualityControlWindow(ctx, mainWindow);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void QualityControlWindow::chooseJournalFile()
{
    const QString path = ctx_.dialogs->openFile(QStringLiteral("Deník souboru"), ctx_.home,
                                                QStringLiteral("Všechny soubory (*.*)|*.*"), 1, QString());
    // An empty path means the dialog was cancelled, and the journal already shown stays.
    if (!path.isEmpty())
        showJournalOf(path);
}

void QualityControlWindow::showJournalOf(const QString &path)
{
    const FileJournal j = fileJournal(ctx_.home, path);
    // The label shows the file name above the summary lines. Setting the row count up front drops
    // the rows of a file shown earlier before each line is filled in.
    journalSummary_->setText(j.file.name + u'\n' + j.summary().join(u'\n'));
    journal_->setRowCount(int(j.file.lines.size()));
    for (size_t i = 0; i < j.file.lines.size(); ++i) {
        const journal::Line &l = j.file.lines[i];
        fillRow(journal_, int(i), {QString::number(l.number), l.time, l.user, l.host, l.program, l.action,
                                   changesText(l.changes)});
    }
    // Columns are sized to their text after all rows are in.
    journal_->resizeColumnsToContents();
}

} // namespace orva::qa
