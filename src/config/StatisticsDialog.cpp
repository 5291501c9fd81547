/*
 * Shows two three-row tables of quantiles, for 1-α and 1-β, each with a label under it showing the
 * chosen value, and a box for the chemical yield. The form loaded from the configuration
 * preselects each table's stored row. Selecting a row passes through choose to chooseQuantileRow,
 * which updates form_ and the label. Save copies the yield text into form_ and saves the whole
 * form.
 */
#include "StatisticsDialog.h"
#include "ConfigRules.h"
#include "NumberBoxWidget.h"
#include "Numbers.h"
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {
namespace {

QTableWidget *quantileTable(const QString &heading, QWidget *parent)
{
    // Three rows, one for each level below and for quantileOfRow rows 0 to 2.
    auto *t = new QTableWidget(3, 2, parent);
    t->setHorizontalHeaderLabels({heading, QStringLiteral("u")});
    t->verticalHeader()->hide();
    // The levels and quantiles with the separator of every other number on the screen.
    const double levels[] = {0.99, 0.95, 0.90};
    for (int r = 0; r < 3; ++r) {
        t->setItem(r, 0, new QTableWidgetItem(formatNumber(levels[r], QStringLiteral("0.00"))));
        t->setItem(r, 1, new QTableWidgetItem(quantileText(cfgrule::quantileOfRow(r))));
    }
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setColumnWidth(0, 90);
    t->setColumnWidth(1, 60);
    // The width of 156 is the two columns' 150 plus 6. The height fits the header and exactly
    // three rows, so with both scroll bars off the table shows every row and nothing more.
    t->setFixedSize(156, t->horizontalHeader()->sizeHint().height() + 3 * t->rowHeight(0) + 4);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

} // namespace

StatisticsDialog::StatisticsDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Konstanty pro výpočet A, NVA a NDA"));
    setModal(true);
    form_ = loadStatisticsForm(ctx_.state.cfg);

    auto *grid = new QGridLayout;
    const QString headings[2] = {QStringLiteral("1-a       "), QStringLiteral("1-b       ")};
    const int rows[2] = {form_.alphaRow, form_.betaRow};
    const float values[2] = {form_.alpha, form_.beta};
    for (int i = 0; i < 2; ++i) {
        tables_[i] = quantileTable(headings[i], this);
        labels_[i] = new QLabel(quantileText(values[i]), this);
        labels_[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(tables_[i], 0, i);
        grid->addWidget(labels_[i], 1, i);
        // A negative row selects nothing. The preselection happens before the connect, so it does
        // not call choose.
        if (rows[i] >= 0)
            tables_[i]->selectRow(rows[i]);
        // The selection, not the current cell: focus alone must not choose a row.
        connect(tables_[i], &QTableWidget::itemSelectionChanged, this, [this, i] {
            const QList<QTableWidgetItem *> items = tables_[i]->selectedItems();
            if (!items.isEmpty())
                choose(i, items.first()->row());
        });
    }
    yield_ = new NumberBox(0, {}, this);
    yield_->setText(form_.chemicalYield);
    grid->addWidget(new QLabel(QStringLiteral("Chemický výtěžek:"), this), 2, 0, Qt::AlignRight);
    grid->addWidget(yield_, 2, 1);

    save_ = new QPushButton(QStringLiteral("Uložit"));
    auto *cancel = new QPushButton(QStringLiteral("Storno"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow(this, {save_, cancel}));
    connect(save_, &QPushButton::clicked, this, &StatisticsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void StatisticsDialog::choose(int table, int row)
{
    // Table 0 edits α and its row; table 1 edits β.
    float &value = table == 0 ? form_.alpha : form_.beta;
    int &chosen = table == 0 ? form_.alphaRow : form_.betaRow;
    chooseQuantileRow(value, chosen, row);
    // The label is rebuilt from the value as chooseQuantileRow left it.
    labels_[table]->setText(quantileText(value));
}

void StatisticsDialog::save()
{
    // α and β are already in form_ from choose; only the yield is read here. Any refusal focuses
    // the yield box.
    form_.chemicalYield = yield_->text();
    // A write that failed has said why; the values are kept in memory.
    if (!showRefusal(ctx_, saveStatisticsForm(ctx_, form_), yield_))
        accept();
}

} // namespace orva
