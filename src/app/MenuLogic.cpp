/*
 * Turns a menu mode, a service-access mode and a detector kind into plain decisions that the
 * window code then carries out, without touching any widget. The results are optional flags and
 * maps in which an unset flag or a missing key means "leave as it is", so the caller has to apply
 * only what is present rather than overwrite everything. The file also lists the service-menu
 * availability toggles, each paired with the method it offers.
 */
#include "MenuLogic.h"
#include "AutomatConfig.h"

namespace orva {

MenuStateChange menuStateChange(MenuMode mode, const AutomatConfig &cfg)
{
    // The only method ids any mode sets. An id outside this list never appears in
    // methodItemEnabled, so its item keeps its state in every mode.
    static const int kTouched[] = {1, 3, 4, 5, 6, 7, 8, 9};
    MenuStateChange c;
    // Locked turns off the toolbar and all menus but leaves methodItemEnabled empty, so the method
    // items keep whatever state they had.
    switch (mode) {
    case MenuMode::Locked:
        c.toolbarEnabled = false;
        c.menusEnabled = false;
        c.serviceMenuEnabled = false;
        break;
    case MenuMode::Ready:
        c.toolbarEnabled = true;
        // The order matters: all listed items are switched on first, then the configuration and
        // item 4 override them. For example, with offerPb210 false, item 7 ends up off.
        for (int id : kTouched)
            c.methodItemEnabled[id] = true;
        c.methodItemEnabled[6] = cfg.offerTrev;
        c.methodItemEnabled[7] = cfg.offerPb210;
        c.methodItemEnabled[8] = cfg.offerBetaAlfa;
        c.methodItemEnabled[9] = cfg.offerPo210;
        // Item 4 is off in Ready even though the loop above switched it on; EkOnly is the only
        // mode that enables it.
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
    // There is no default branch, so a mode value outside the four cases returns a change with
    // everything unset.
    return c;
}

QMap<ServiceEntry, bool> serviceAccessChange(ServiceAccess mode)
{
    using E = ServiceEntry;
    // Shown only with the service password.
    static const E kProtected[] = {E::InitConveyor, E::MoveConveyor, E::ScintillationHv, E::DataTransfer,
                                   E::MeasureTime, E::Start, E::Stop, E::ProportionalHv, E::GuardHv,
                                   E::Discrimination, E::HvRange, E::UpsTime, E::SeparatorBeforeOffers,
                                   E::OfferPb210, E::OfferBetaAlfa, E::OfferPo210, E::OfferAerosol, E::OfferBeta7613};
    // Shown in both modes (the entries named by neither list keep their state).
    static const E kOpen[] = {E::WorkingPoint, E::HvIntervals, E::MethodConstants, E::WaitForOperator, E::OfferTrev};
    // Protected entries are visible only under Full access, while open entries are always made
    // visible. For example, without Full access InitConveyor maps to false and WorkingPoint to
    // true.
    QMap<E, bool> v;
    for (E e : kProtected)
        v[e] = mode == ServiceAccess::Full;
    for (E e : kOpen)
        v[e] = true;
    return v;
}

QString detectorCaption(int detector)
{
    // A negative detector matches no branch, so name stays empty and the caption ends right after
    // "detektor: ". For example, 2 gives "ORVA-CZ - detektor: proporcionální".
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
    // Reached for 0 and for negative values: the buttons are left as they are.
    return std::nullopt;
}

QList<OfferToggle> offerToggles()
{
    using E = ServiceEntry;
    // Each pair links a service entry to the method id whose availability it switches.
    return {{E::OfferTrev, MethodTrev},       {E::OfferPb210, MethodPb210},   {E::OfferBetaAlfa, MethodBetaAlfa},
            {E::OfferPo210, MethodPo210},     {E::OfferAerosol, MethodAerosol}, {E::OfferBeta7613, MethodBeta7613},
            {E::OfferRadium, MethodRadium}};
}

} // namespace orva
