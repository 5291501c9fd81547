#include "ExpectedEnd.h"
#include "Numbers.h"

namespace orva {

namespace {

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
    int64_t total = 0;
    for (int r = 1; r < t.rowCount(); ++r) {
        const QString code = t.text(r, 1);
        const double time = leadingNumber(t.text(r, 4));
        if (code == QLatin1String("STA") || code == QLatin1String("STB")) {
            // A plateau of 100 points.
            total += roundHalfEven(time * 100);
            panel = QStringLiteral(" Čas ukončení měření plata : ") + endAfter(now, total);
        } else {
            total += roundHalfEven(time * leadingNumber(t.text(r, 5)));
        }
    }
    if (total <= 0)
        return {};
    total += 300;
    return panel + QStringLiteral(" Předpokládaný konec meření je : ") + endAfter(now, total);
}

} // namespace orva
