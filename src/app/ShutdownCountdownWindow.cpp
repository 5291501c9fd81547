/*
 * Shows the text of a ShutdownCountdown in an application-modal, always-on-top window. timer_
 * advances it once a second, and start() centres the window and draws the first tick at once. The
 * timer stops when the countdown reports that it has ended. Until then every close request is
 * ignored and every key press is swallowed.
 */
#include "ShutdownCountdownWindow.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace orva {

ShutdownCountdownWindow::ShutdownCountdownWindow(AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      countdown_(ctx)
{
    setWindowTitle(QStringLiteral("Ukončení programu"));
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel(countdownText(10), this);
    label_->setAlignment(Qt::AlignCenter);
    QFont f = label_->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    label_->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(label_);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &ShutdownCountdownWindow::tick);
}

void ShutdownCountdownWindow::start()
{
    adjustSize();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    tick();
    timer_.start();
}

void ShutdownCountdownWindow::tick()
{
    label_->setText(countdown_.tick());
    if (countdown_.ended())
        timer_.stop();
}

QString ShutdownCountdownWindow::text() const { return label_->text(); }

void ShutdownCountdownWindow::closeEvent(QCloseEvent *e)
{
    if (countdown_.ended())
        e->accept();
    else
        e->ignore();
}

void ShutdownCountdownWindow::keyPressEvent(QKeyEvent *e) { e->accept(); }

} // namespace orva
