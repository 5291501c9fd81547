#include "HvSettleWaitDialog.h"
#include "AppContext.h"
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orva {

namespace {
// The seven animation pictures: an hourglass turning in steps.
const char *const Frames[7] = {"\u231B", "\u23F3", "\u231B", "\u23F3", "\u231B", "\u23F3", "\u231B"};
}

HvSettleWaitDialog::HvSettleWaitDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ustalování VN na proporcionálním detektoru"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *big = new QLabel(QStringLiteral("Čekejte prosím, vysoké napětí se ustaluje..."), this);
    QFont f = big->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    big->setFont(f);
    picture_ = new QLabel(QString::fromUtf8(Frames[0]), this);
    picture_->setAlignment(Qt::AlignCenter);
    QFont pf = picture_->font();
    pf.setPointSize(pf.pointSize() + 14);
    picture_->setFont(pf);
    minutes_ = new QLabel(countdown_.label(), this);
    auto *cancel = new QPushButton(QStringLiteral("&Zrušit čekání"), this);
    layout->addWidget(big);
    layout->addWidget(picture_);
    layout->addWidget(minutes_);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    timer_ = new QTimer(this);
    timer_->setInterval(HvSettleCountdown::TickMs);
    connect(timer_, &QTimer::timeout, this, &HvSettleWaitDialog::tick);
    timer_->start();
    adjustSize();
    setFixedSize(size());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void HvSettleWaitDialog::tick()
{
    picture_->setText(QString::fromUtf8(Frames[countdown_.frame()]));
    countdown_.tick();
    minutes_->setText(countdown_.label());
    if (countdown_.finished()) {
        timer_->stop();
        accept();
    }
}

void installHvSettleWaitDialog(AppContext &ctx, QWidget *parent)
{
    ctx.services.hvSettleWait = [parent] {
        HvSettleWaitDialog dialog(parent);
        dialog.exec();
    };
}

} // namespace orva
