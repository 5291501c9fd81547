/*
 * Event filter for the whole application that widens each titled top-level dialog as it is shown.
 * The dialog is widened to the width of its caption text plus an allowance for the frame.
 */
#include "CaptionWidth.h"
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>

namespace orva {

int CaptionWidthFilter::widthForCaption(const QWidget &window)
{
    // The frame's icon and its three buttons, about 32 px each on a 96-dpi screen.
    const int frame = qRound(4 * 32 * window.logicalDpiX() / 96.0);
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return title.horizontalAdvance(window.windowTitle()) + frame;
}

bool CaptionWidthFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && !dialog->windowTitle().isEmpty()) {
            const int needed = widthForCaption(*dialog);
            if (dialog->width() < needed) {
                // The maximum width is raised first so that resize is not clamped below the needed
                // width.
                dialog->setMaximumWidth(std::max(dialog->maximumWidth(), needed));
                dialog->resize(needed, dialog->height());
            }
        }
    }
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace orva
