#include "HvSettleWaitDialog.h"
#include "AppContext.h"
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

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
    picture_->setPixmap(hourglass(countdown_.frame()));
    countdown_.tick();
    minutes_->setText(countdown_.label());
    if (countdown_.finished()) {
        timer_->stop();
        accept();
    }
}

void installHvSettleWaitDialog(AppContext &ctx, QWidget *parent)
{
    ctx.services.hvSettleWait = [parent](double) {
        HvSettleWaitDialog dialog(parent);
        dialog.exec();
    };
}

} // namespace orva
