#include "WindowSeams.h"
#include "MethodCatalog.h"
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

namespace {
bool offers(QObject *o, const char *signature)
{
    return o && o->metaObject()->indexOfMethod(signature) >= 0;
}
} // namespace

QWidget *MethodWindowHooks::current() const
{
    return w_ ? w_->methodWindow(mapStoredMethod(ctx_.state.cfg.currentMethod)) : nullptr;
}

void MethodWindowHooks::markCurrentRow(int row)
{
    if (QWidget *w = current(); offers(w, "markCurrentRow(int)"))
        QMetaObject::invokeMethod(w, "markCurrentRow", Q_ARG(int, row));
}

void MethodWindowHooks::lockButtons(bool locked)
{
    if (QWidget *w = current(); offers(w, "lockButtons(bool)"))
        QMetaObject::invokeMethod(w, "lockButtons", Q_ARG(bool, locked));
}

void MethodWindowHooks::setCurrentCell(int row, int column, const QString &text)
{
    if (QWidget *w = current(); offers(w, "setCurrentCell(int,int,QString)"))
        QMetaObject::invokeMethod(w, "setCurrentCell", Q_ARG(int, row), Q_ARG(int, column), Q_ARG(QString, text));
}

void MethodWindowHooks::colourCurrentRow(int methodId, int32_t rgb)
{
    if (QWidget *w = w_ ? w_->methodWindow(methodId) : nullptr; offers(w, "colourCurrentRow(int)"))
        QMetaObject::invokeMethod(w, "colourCurrentRow", Q_ARG(int, int(rgb)));
}

} // namespace orva
