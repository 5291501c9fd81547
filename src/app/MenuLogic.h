#pragma once
// What the menu-state operations decide, apart from the widgets that carry it out.
#include "AppContext.h"
#include "ServiceEntry.h"
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace orva {

struct AutomatConfig;

// Outcome of ApplyMenuState: unset parts keep their state.
struct MenuStateChange {
    std::optional<bool> toolbarEnabled;   // the main toolbar's buttons
    std::optional<bool> menusEnabled;     // "&Systém", "&Metody měření", "&Okna", "?"
    // "S&ervis": off while a run holds the automaton (its items send commands and change the
    // configuration), on again with the other menus.
    std::optional<bool> serviceMenuEnabled;
    QMap<int, bool> methodItemEnabled;    // methods-menu item by MethodId
};
MenuStateChange menuStateChange(MenuMode mode, const AutomatConfig &cfg);

// Outcome of ApplyServiceAccess: service-menu entry -> visible. Entries not listed keep their state.
QMap<ServiceEntry, bool> serviceAccessChange(ServiceAccess mode);

// The main window caption for a detector kind.
QString detectorCaption(int detector);
// What the detector does to the measuring buttons of the method windows 1, 3, 5 and 6:
// enabled for 1 and 2, disabled for 3 and above, untouched otherwise.
std::optional<bool> detectorButtonsEnabled(int detector);

// Availability toggles of the service menu: entry and the method it offers.
struct OfferToggle {
    ServiceEntry entry;
    int methodId;
};
QList<OfferToggle> offerToggles();

} // namespace orva
