/*
 * Dialog for the MIN and MAX voltage of the five columns from hvLimitColumns. Columns that share a
 * frame title sit side by side in one group box. The boxes take their texts from loadHvLimitsForm.
 * Ok passes them back through saveHvLimitsForm, and a refusal keeps the dialog open at the box it
 * names.
 */
#include "HvLimitsDialog.h"
#include "NumberBoxWidget.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

HvLimitsDialog::HvLimitsDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Hranice VN"));
    setModal(true);
    const HvLimitsForm form = loadHvLimitsForm(ctx_.state.cfg);

    auto *frames = new QHBoxLayout;
    QGroupBox *frame = nullptr;
    QGridLayout *grid = nullptr;
    for (int c = 0; c < 5; ++c) {
        const HvLimitColumn &col = hvLimitColumns()[size_t(c)];
        // Only neighbouring columns are merged. A column joins the current frame when its frame
        // title equals the previous column's; otherwise a new frame starts.
        if (!frame || frame->title() != QString::fromUtf8(col.frame)) {
            frame = new QGroupBox(QString::fromUtf8(col.frame), this);
            grid = new QGridLayout(frame);
            grid->addWidget(new QLabel(QStringLiteral("MIN"), frame), 1, 0);
            grid->addWidget(new QLabel(QStringLiteral("MAX"), frame), 2, 0);
            frames->addWidget(frame);
        }
        // The MIN and MAX labels occupy column 0, so a frame's first column lands at 1 and each
        // further column at the next free one.
        const int column = grid->columnCount();
        grid->addWidget(new QLabel(QString::fromUtf8(col.caption), frame), 0, column, Qt::AlignCenter);
        for (int i = 0; i < 2; ++i) {
            auto *box = new NumberBox(4, hvLimitKeyAccepted, frame);
            box->setText(form.texts[size_t(c)][size_t(i)]);
            box->setAlignment(Qt::AlignRight);
            box->setMaximumWidth(60);
            boxes_[c][i] = box;
            grid->addWidget(box, 1 + i, column);
        }
    }

    ok_ = new QPushButton(QStringLiteral("&Ok"));
    auto *close = new QPushButton(QStringLiteral("&Zavřít"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttonRow(this, {ok_, close}));
    connect(ok_, &QPushButton::clicked, this, &HvLimitsDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void HvLimitsDialog::save()
{
    HvLimitsForm form;
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < 2; ++i)
            form.texts[size_t(c)][size_t(i)] = boxes_[c][i]->text();
    const FormSave saved = saveHvLimitsForm(ctx_, form);
    // A refused box number c*2+i selects boxes_[c][i]; for example, box 7 is column 3's MAX. A
    // number outside 0..9 passes no box. When showRefusal returns true, the dialog stays open.
    if (showRefusal(ctx_, saved, saved.box >= 0 && saved.box < 10 ? boxes_[saved.box / 2][saved.box % 2] : nullptr))
        return;
    accept();
}

} // namespace orva
