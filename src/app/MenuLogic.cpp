#include "MenuLogic.h"
#include "AutomatConfig.h"

namespace orva {

MenuStateChange menuStateChange(MenuMode mode, const AutomatConfig &cfg)
{
    static const int kTouched[] = {1, 3, 4, 5, 6, 7, 8, 9};
    MenuStateChange c;
    switch (mode) {
    case MenuMode::Locked:
        c.toolbarEnabled = false;
        c.menusEnabled = false;
        c.serviceMenuEnabled = false;
        break;
    case MenuMode::Ready:
        c.toolbarEnabled = true;
        for (int id : kTouched)
            c.methodItemEnabled[id] = true;
        c.methodItemEnabled[6] = cfg.offerTrev;
        c.methodItemEnabled[7] = cfg.offerPb210;
        c.methodItemEnabled[8] = cfg.offerBetaAlfa;
        c.methodItemEnabled[9] = cfg.offerPo210;
        c.methodItemEnabled[4] = false;
        c.menusEnabled = true;
        c.serviceMenuEnabled = true;
        break;
    case MenuMode::EkOnly:
        c.toolbarEnabled = true;
        for (int id : kTouched)
            c.methodItemEnabled[id] = id == 4;
        c.menusEnabled = true;
        c.serviceMenuEnabled = true;
        break;
    case MenuMode::NoDetector:
        c.menusEnabled = true;
        c.serviceMenuEnabled = true;
        c.toolbarEnabled = false;
        for (int id : kTouched)
            c.methodItemEnabled[id] = false;
        break;
    }
    return c;
}

QMap<int, bool> serviceAccessChange(ServiceAccess mode)
{
    QMap<int, bool> v;
    if (mode == ServiceAccess::Full) {
        for (int n = 0; n <= 9; ++n)
            v[n] = true;
        for (int n : {21, 22, 23})
            v[n] = true;
        for (int n = 33; n <= 42; ++n)
            v[n] = true;
    } else {
        for (int n = 1; n <= 9; ++n)
            v[n] = false;
        for (int n : {22, 34, 35, 36, 38, 39, 40, 41, 42})
            v[n] = false;
        for (int n : {0, 21, 23, 33, 37})
            v[n] = true;
    }
    return v;
}

QString detectorCaption(int detector)
{
    QString name;
    if (detector == 1)
        name = QStringLiteral("scintilační");
    else if (detector == 2)
        name = QStringLiteral("proporcionální");
    else if (detector == 0 || detector >= 3)
        name = QStringLiteral("BEZ DETEKTORU");
    return QStringLiteral("ORVA-CZ - detektor: ") + name;
}

std::optional<bool> detectorButtonsEnabled(int detector)
{
    if (detector == 1 || detector == 2)
        return true;
    if (detector >= 3)
        return false;
    return std::nullopt;
}

QList<OfferToggle> offerToggles()
{
    return {{37, 6}, {38, 7}, {39, 8}, {40, 9}, {41, 10}, {42, 12}, {43, 2}};
}

} // namespace orva
