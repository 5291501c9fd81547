/*
 * Forwards each StatusSink call to the main window. Because w_ is a QPointer, it becomes null when
 * the MainWindow is destroyed, and from then on each call does nothing and statusText() returns an
 * empty string. setCaption() sets the window title.
 */
#include "WindowSeams.h"
#include <QApplication>

namespace orva {

void StatusBarSink::setStatusText(const QString &text)
{
    if (w_)
        w_->setStatusText(text);
}

QString StatusBarSink::statusText() const { return w_ ? w_->statusText() : QString(); }

void StatusBarSink::showLinkIndicators(bool up, bool noLink)
{
    if (w_)
        w_->showLinkIndicators(up, noLink);
}

void StatusBarSink::setProgressRange(int mn, int mx)
{
    if (w_)
        w_->setProgressRange(mn, mx);
}

void StatusBarSink::setProgressValue(int v)
{
    if (w_)
        w_->setProgressValue(v);
}

void StatusBarSink::setProgressVisible(bool v)
{
    if (w_)
        w_->setProgressVisible(v);
}

void StatusBarSink::showPowerPanels(bool mains, bool battery)
{
    if (w_)
        w_->showPowerPanels(mains, battery);
}

void StatusBarSink::setCaption(const QString &caption)
{
    if (w_)
        w_->setWindowTitle(caption);
}

void StatusBarSink::setBusyCursor(bool busy)
{
    // Balanced: nested busy sections restore the pointer once.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

} // namespace orva
