/*
 * Dialog for the lower and upper levels of the measurement and plateau windows of four blocks,
 * laid out two by two. The boxes are filled from loadDiscriminationForm's texts. On Ok their texts
 * go back as a DiscriminationForm to saveDiscriminationForm, which decides what is stored. A
 * refusal keeps the dialog open.
 */
#include "DiscriminationDialog.h"
#include "NumberBoxWidget.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

DiscriminationDialog::DiscriminationDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Nastavení diskriminace"));
    setModal(true);
    const DiscriminationForm form = loadDiscriminationForm(ctx_.state.cfg);

    auto *blocks = new QGridLayout;
    for (int b = 0; b < 4; ++b) {
        const DiscriminationBlock &d = discriminationBlocks()[size_t(b)];
        auto *frame = new QGroupBox(QString::fromUtf8(d.particle) + QStringLiteral("  ") + QString::fromUtf8(d.caption), this);
        auto *grid = new QGridLayout(frame);
        grid->addWidget(new QLabel(QStringLiteral("měření"), frame), 0, 1, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("plato"), frame), 0, 2, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Spodní hladina :"), frame), 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("Horní hladina :"), frame), 2, 0);
        for (int i = 0; i < 4; ++i) {
            // boxes_[b][i] matches form.texts[b][i], so loading, saving and the refusal's box
            // number all use the same order.
            auto *box = new NumberBox(4, {}, frame);
            box->setText(form.texts[size_t(b)][size_t(i)]);
            box->setAlignment(Qt::AlignRight);
            box->setMaximumWidth(60);
            boxes_[b][i] = box;
            // i: 0 lower, 1 upper of the measurement window; 2, 3 of the plateau window.
            grid->addWidget(box, 1 + i % 2, 1 + i / 2);
        }
        // Blocks 0 and 1 fill the first row, and blocks 2 and 3 the second.
        blocks->addWidget(frame, b / 2, b % 2);
    }

    ok_ = new QPushButton(QStringLiteral("&Ok"));
    auto *close = new QPushButton(QStringLiteral("&Zavřít"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(blocks);
    layout->addLayout(buttonRow(this, {ok_, close}));
    connect(ok_, &QPushButton::clicked, this, &DiscriminationDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void DiscriminationDialog::save()
{
    DiscriminationForm form;
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 4; ++i)
            form.texts[size_t(b)][size_t(i)] = boxes_[b][i]->text();
    const FormSave saved = saveDiscriminationForm(ctx_, form);
    // A refused box number b*4+i selects boxes_[b][i]; for example, box 9 is block 2's upper
    // measurement level. A number outside 0..15 passes no box. When showRefusal returns true, the
    // dialog stays open and nothing is accepted.
    if (showRefusal(ctx_, saved, saved.box >= 0 && saved.box < 16 ? boxes_[saved.box / 4][saved.box % 4] : nullptr))
        return;
    accept();
}

} // namespace orva
