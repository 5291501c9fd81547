#include "HvSettleWaitDialog.h"
#include "AppContext.h"
#include "Waits.h"
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orva {

namespace {
// The seven animation pictures: an hourglass whose sand runs down and which turns over at the end.
// Drawn rather than taken from a font, which may lack the hourglass characters.
QPixmap hourglass(int frame)
{
    const int size = 48;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);
    p.rotate(frame == 6 ? 90 : 0);
    const QPolygonF top({QPointF(-14, -20), QPointF(14, -20), QPointF(0, 0)});
    const QPolygonF bottom({QPointF(-14, 20), QPointF(14, 20), QPointF(0, 0)});
    const double sand = std::min(frame, 5) / 5.0;   // share of the sand already below
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 170, 80));
    p.save();
    p.setClipRect(QRectF(-14, -20 + 20 * sand, 28, 20));
    p.drawPolygon(top);
    p.restore();
    p.save();
    p.setClipRect(QRectF(-14, 20 - 20 * sand, 28, 20 * sand));
    p.drawPolygon(bottom);
    p.restore();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(top);
    p.drawPolygon(bottom);
    p.drawLine(QPointF(-17, -21), QPointF(17, -21));
    p.drawLine(QPointF(-17, 21), QPointF(17, 21));
    return pm;
}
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
    picture_ = new QLabel(this);
    picture_->setPixmap(hourglass(0));
    picture_->setAlignment(Qt::AlignCenter);
    minutes_ = new QLabel(countdown_.label(), this);
    auto *cancel = new QPushButton(QStringLiteral("&Zrušit čekání"), this);
    layout->addWidget(big);
    layout->addWidget(picture_);
    layout->addWidget(minutes_);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    setFixedSize(size());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void HvSettleWaitDialog::tick()
{
    if (countdown_.finished())
        return;
    picture_->setPixmap(hourglass(countdown_.frame()));
    countdown_.tick();
    minutes_->setText(countdown_.label());
    if (countdown_.finished())
        accept();
}

void HvSettleWaitDialog::showElapsed(double seconds)
{
    const auto due = static_cast<long long>(std::floor(seconds * 1000 / HvSettleCountdown::TickMs));
    while (ticks_ < due && !countdown_.finished()) {
        tick();
        ++ticks_;
    }
}

void installHvSettleWaitDialog(AppContext &ctx, QWidget *parent)
{
    ctx.services.hvSettleWait = [&ctx, parent = QPointer<QWidget>(parent)](double) {
        HvSettleWaitDialog dialog(parent);
        dialog.show();   // modal: the other windows take no input meanwhile
        // The countdown follows the clock, looked at every tick, and closes the window when it
        // runs out; "Zrušit čekání" closes it sooner, and a stop ends the wait as every wait.
        WaitRules rules;
        rules.wakeEvery = HvSettleCountdown::TickMs / 1000.0;
        const Stopwatch watch(*ctx.clock);
        waitUntil(ctx, NoLimit, [&] {
            dialog.showElapsed(watch.elapsed());
            return dialog.isHidden();
        }, rules);
        dialog.hide();
    };
}

} // namespace orva
