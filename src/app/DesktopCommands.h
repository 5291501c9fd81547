#pragma once
// The system- and service-menu commands of the shell: printer set-up, the configuration dialogs,
// the mechanics service items and windows.
#include "MainWindow.h"
#include <functional>

namespace orva {

// Fills those slots of w.commands(). refreshHeaders: the method windows take the uncertainty
// headings again after the method constants were stored.
void installDesktopCommands(MainWindow &w, AppContext &ctx, std::function<void()> refreshHeaders);

} // namespace orva
