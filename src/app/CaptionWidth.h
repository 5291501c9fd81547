#pragma once
// Dialogs wide enough for their captions: a window manager elides a title that does not fit the
// frame ("Nasta… nikace"), and the small dialogs are narrower than their captions.
#include <QObject>

class QWidget;

namespace orva {

// Installed on the application: every dialog is widened, when it is shown, to fit its caption.
class CaptionWidthFilter : public QObject {
public:
    using QObject::QObject;
    // The width a window needs for its caption: the title text in the title font and the frame's
    // icon and buttons.
    static int widthForCaption(const QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace orva
