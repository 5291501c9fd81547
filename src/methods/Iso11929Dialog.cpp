#include "Iso11929Dialog.h"
#include "AppContext.h"
#include "Numbers.h"
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

QString plain(double v)
{
    return plainNumber(v, Precision::Single);   // the constants are single-precision fields
}

// Beside the result file: "12131400.BET" gives "12131400_ISO.BET", so that the workbook of the
// view does not take the name of the table's own.
QString isoPath(const QString &resultPath)
{
    if (resultPath.isEmpty())
        return {};
    const QFileInfo fi(resultPath);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_ISO.") + fi.suffix());
}

} // namespace

Iso11929Dialog::Iso11929Dialog(const TableOutput &window, const AutomatConfig &cfg,
                               std::function<void(const TableOutput &)> print,
                               std::function<void(const TableOutput &)> exportTable, QWidget *parent)
    : QDialog(parent), method_(window.method), caption_(window.caption), resultPath_(window.resultPath),
      fontPoints_(window.fontPoints), report_(iso11929Report(window.method, window.table, cfg)),
      printFn_(std::move(print)), exportFn_(std::move(exportTable)), notes_(new QLabel(this)),
      grid_(new QTableWidget(this)), print_(new QPushButton(QStringLiteral("Tisk"), this)),
      export_(new QPushButton(QStringLiteral("Do Excelu"), this))
{
    setObjectName(QStringLiteral("iso11929"));
    setWindowTitle(QStringLiteral("ISO 11929 – ") + caption_);
    setAttribute(Qt::WA_DeleteOnClose);

    const SampleTable &t = report_.table;
    grid_->setRowCount(t.rowCount() - 1);
    grid_->setColumnCount(t.columnCount());
    for (int c = 0; c < t.columnCount(); ++c)
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(t.text(0, c)));
    for (int r = 1; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c) {
            auto *item = new QTableWidgetItem(t.text(r, c));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignVCenter | (t.alignment(c) == CellAlign::Left ? Qt::AlignLeft : Qt::AlignRight));
            grid_->setItem(r - 1, c, item);
        }
    grid_->verticalHeader()->hide();
    grid_->resizeColumnsToContents();
    notes_->setWordWrap(true);
    notes_->setText(notes());

    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(print_, &QPushButton::clicked, this, [this] { printFn_(output()); });
    connect(export_, &QPushButton::clicked, this, [this] { exportFn_(output()); });
    const bool rows = t.rowCount() > 1;
    print_->setEnabled(rows && printFn_);
    export_->setEnabled(rows && exportFn_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(export_);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notes_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(1100, 420);
}

QString Iso11929Dialog::notes() const
{
    QStringList lines;
    if (report_.table.rowCount() <= 1) {
        lines << QStringLiteral("Žádný řádek tabulky nemá vyhodnocený vzorek (chybí pozadí, časy nebo impulzy?).");
    } else {
        lines << QStringLiteral("Charakteristické meze podle ISO 11929-1 ze stejných impulzů, pozadí a faktoru K jako "
                                "výsledek metody: k(1−α) = %1 (kvantil NVA metody), k(1−β) = %2 (kvantil NDA metody), "
                                "u_rel(w) = %3 (s metody), interval pokrytí 95 %.")
                     .arg(plain(report_.kAlpha), plain(report_.kBeta), plain(report_.relativeUncertainty));
        lines << QStringLiteral("y – výsledek (A bez oříznutí na nulu), u(y) – jeho standardní nejistota, y* – práh "
                                "rozhodování, y# – mez detekce, ŷ – nejlepší odhad, u(ŷ) – jeho nejistota.");
    }
    if (!report_.tableUpToDate)
        lines << QStringLiteral("Tabulka nebyla po poslední změně vyhodnocena: údaje odpovídají tomu, co dá „Analýza dat“.");
    for (const QString &m : report_.messages)
        lines << QStringLiteral("Vyhodnocení: ") + QString(m).replace(u'\n', u' ');
    return lines.join(u'\n');
}

TableOutput Iso11929Dialog::output() const
{
    return TableOutput{method_, report_.table, caption_ + QStringLiteral(" – ISO 11929"), isoPath(resultPath_), fontPoints_};
}

void installIso11929View(AppContext &ctx, WindowHooks &hooks)
{
    hooks.showIso11929 = [&ctx, &hooks](const TableOutput &window, QWidget *over) {
        auto *view = new Iso11929Dialog(window, ctx.state.cfg, hooks.print, hooks.exportTable, over);
        view->show();
    };
}

} // namespace orva
