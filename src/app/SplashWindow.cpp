/*
 * Builds the start-up splash: application name, version, a description, a credit line, and a lower
 * label that start-up code updates through setLowerText(). showCentred() centres it on the primary
 * screen and starts a one-second timer. The window closes at the first tick after
 * setStartupDone(), so it stays up at least a second. Because of WA_DeleteOnClose that close also
 * deletes it.
 */
#include "SplashWindow.h"
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace orva {

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Once the window has closed the object is deleted, so any plain pointer kept to it dangles.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without this attribute a plain QWidget does not paint the background rule of the #splash
    // style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("splash"));
    setStyleSheet(QStringLiteral("#splash { background: #f0f0f0; border: 2px solid #404040; }"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(40, 30, 40, 24);
    lay->setSpacing(12);

    auto *title = new QLabel(QCoreApplication::applicationName(), this);
    QFont big = title->font();
    big.setPointSize(36);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *version = new QLabel(QStringLiteral("Verze: ") + programVersion(), this);
    version->setAlignment(Qt::AlignCenter);
    auto *comment = new QLabel(
        QStringLiteral("Řízení automatu ORVA a vyhodnocení měření celkové aktivity alfa a beta"), this);
    comment->setAlignment(Qt::AlignCenter);
    comment->setWordWrap(true);
    auto *credit = new QLabel(QStringLiteral("TAREX, laboratorní automaty"), this);
    credit->setAlignment(Qt::AlignCenter);
    lower_ = new QLabel(this);
    lower_->setAlignment(Qt::AlignCenter);

    lay->addWidget(title);
    lay->addWidget(version);
    lay->addWidget(comment);
    lay->addSpacing(8);
    lay->addWidget(credit);
    lay->addWidget(lower_);
    setFixedWidth(520);

    // It shows at least a second and goes once start-up is over.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (done_)
            close();
    });
}

void SplashWindow::showCentred()
{
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
    show();
    raise();
    timer_.start();
}

void SplashWindow::setLowerText(const QString &text)
{
    lower_->setText(text);
    // repaint() paints at once instead of queueing an update, so the new text shows even while
    // start-up keeps the event loop from running.
    lower_->repaint();
}

} // namespace orva
