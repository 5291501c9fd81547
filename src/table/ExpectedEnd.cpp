#include "ExpectedEnd.h"
#include "Numbers.h"
#include <algorithm>

namespace orva {

namespace {

// Cell texts can hold anything ("1e30" pasted or loaded); a total beyond this many seconds
// (some three centuries) is shown as this far away.
constexpr double kLongestTotal = 1e10;

// Whole days, hours and minutes of the total are added; its seconds are dropped.
QString endAfter(const QDateTime &now, int64_t total)
{
    const int64_t days = total / 86400;
    const int64_t hours = total / 3600 - 24 * days;
    const int64_t minutes = (total % 3600) / 60;
    const QDateTime end = now.addDays(days).addSecs(hours * 3600 + minutes * 60);
    return formatDateTime(end, QStringLiteral("dd.mm.yyyy hh:nn"));
}

} // namespace

QString expectedEndText(const SampleTable &t, int currentMethod, const QDateTime &now)
{
    static const QList<int> timed{1, 2, 3, 5, 6, 7, 8, 9, 10};
    if (!timed.contains(currentMethod))
        return {};
    QString panel;
    double total = 0;
    auto capped = [](double seconds) { return roundHalfEven(std::clamp(seconds, -kLongestTotal, kLongestTotal)); };
    for (int r = 1; r < t.rowCount(); ++r) {
        const QString code = t.text(r, 1);
        const double time = leadingNumber(t.text(r, 4));
        if (code == QLatin1String("STA") || code == QLatin1String("STB")) {
            // A plateau of 100 points.
            total += double(capped(time * 100));
            panel = QStringLiteral(" Čas ukončení měření plata : ") + endAfter(now, capped(total));
        } else {
            total += double(capped(time * leadingNumber(t.text(r, 5))));
        }
    }
    if (capped(total) <= 0)
        return {};
    return panel + QStringLiteral(" Předpokládaný konec měření je : ") + endAfter(now, capped(total) + 300);
}

} // namespace orva
