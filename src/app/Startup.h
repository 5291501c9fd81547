#pragma once
// The start-up sequence of the program.
#include "AppContext.h"

namespace orva {

// What the start-up needs of the windows beyond the context's seams and services.
class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void showSplash() {}
    virtual void showMainWindow() {}
    virtual void setLongTimerInterval(qint64 milliseconds) { (void)milliseconds; }
    virtual void setWaitForOperatorChecked(bool checked) { (void)checked; }
};

enum class StartResult { Running, Ended };

// An unexpected failure of a start-up step: reported as "Nastala chyba - " + description and
// "Chyba : " + number, then the program ends.
struct StartupError {
    int number = 0;
    QString description;
};

// Runs the start-up from the splash window to the first method window. Ended: the program has
// to end (a seam or service slot left empty, no configuration, or an unexpected error that has
// been reported).
StartResult Main(AppContext &ctx, StartupView &view);

// Maps the stored CurrentMethod back to a method and, with a detector known, shows that method's
// window alone (start-up, and again after the colour of the tables was changed).
void openCurrentMethodWindow(AppContext &ctx);

} // namespace orva
