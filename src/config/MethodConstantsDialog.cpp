/*
 * Lays out the method constants as one group box per run of equal frame captions in
 * constantBoxes(), four frames to a grid row, each value in a NumberBox filled from the loaded
 * form. boxes_ follows the table's order, hidden boxes included. That keeps index i of boxes_,
 * form_.texts[i] and the index a refused save reports in step. Ok copies every box's text back
 * into form_ and saves the whole form.
 */
#include "MethodConstantsDialog.h"
#include "NumberBoxWidget.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

MethodConstantsDialog::MethodConstantsDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Parametry pro jednotlivé metody"));
    setModal(true);
    form_ = loadMethodConstantsForm(ctx_.state.cfg);

    auto *frames = new QGridLayout;
    QGroupBox *frame = nullptr;
    QGridLayout *rows = nullptr;
    QString caption;
    int frameCount = 0;
    const std::vector<ConstantBox> &boxes = constantBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const ConstantBox &b = boxes[i];
        // A new frame opens whenever the caption differs from the previous entry's. The fourth
        // entry still shares " ČSN 7611 odstavec č.4 " and stays in the first frame; the fifth
        // opens the second.
        if (!frame || caption != QString::fromUtf8(b.frame)) {
            caption = QString::fromUtf8(b.frame);
            frame = new QGroupBox(caption, this);
            rows = new QGridLayout(frame);
            // Row is frameCount / 4 and column is frameCount % 4. The fifth frame (count 4) lands
            // in row 1, column 0.
            frames->addWidget(frame, frameCount / 4, frameCount % 4, Qt::AlignTop);
            ++frameCount;
        }
        auto *box = new NumberBox(ConstantBoxLength, {}, frame);
        box->setText(form_.texts[i]);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(90);
        boxes_.push_back(box);
        // The hidden box is pushed into boxes_ before it is hidden, so its text still goes to the
        // save and the indices stay aligned.
        if (!*b.label) {   // kept and stored, never shown
            box->hide();
            continue;
        }
        const int row = rows->rowCount();
        rows->addWidget(new QLabel(QString::fromUtf8(b.label), frame), row, 0, Qt::AlignRight);
        rows->addWidget(box, row, 1);
        rows->addWidget(new QLabel(QString::fromUtf8(b.unit), frame), row, 2);
    }

    ok_ = new QPushButton(QStringLiteral("&Ok"));
    auto *close = new QPushButton(QStringLiteral("&Zavřít"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttonRow(this, {ok_, close}));
    connect(ok_, &QPushButton::clicked, this, &MethodConstantsDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void MethodConstantsDialog::save()
{
    for (size_t i = 0; i < boxes_.size(); ++i)
        form_.texts[i] = boxes_[i]->text();
    const FormSave saved = saveMethodConstantsForm(ctx_, form_);
    // A reported index outside boxes_ focuses nothing. After a refusal the dialog stays open.
    if (showRefusal(ctx_, saved, saved.box >= 0 && size_t(saved.box) < boxes_.size() ? boxes_[size_t(saved.box)] : nullptr))
        return;
    accept();
}

} // namespace orva
