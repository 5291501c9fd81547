/*
 * Computes a standard's present activity from its record number, its activity and its reference
 * date: half-life and counts per decay are looked up by record, the date is parsed, and
 * exponential decay is applied.
 */
#include "StandardDecay.h"
#include <QRegularExpression>
#include <cmath>

namespace orva {

double analysisHalfLifeDays(int record)
{
    switch (record) {
    // 432.2 × 365 = 157753.
    case 1: case 2: case 4: case 5: return 157753;   // 432.2 × 365
    case 3: case 6: return 10439;                    // 28.6 × 365
    default: return 0;
    }
}

float countsPerDecay(int record) { return record == 3 || record == 6 ? 2.0f : 1.0f; }

std::optional<QDate> referenceDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // A one- or two-digit year below 30 becomes 20xx, otherwise 19xx; "25" gives 2025 and "99"
    // gives 1999. Three- and four-digit years stay as written.
    if (m.captured(3).size() <= 2)
        year += year < 30 ? 2000 : 1900;   // two-digit years as the date functions read them
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    // Rejects impossible dates such as 31.2.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> activityNow(const StandardRecord &record, double halfLifeDays, const QDate &today)
{
    const std::optional<QDate> ref = referenceDate(record.referenceDate);
    if (!ref || halfLifeDays <= 0)
        return std::nullopt;
    const double days = double(ref->daysTo(today));
    // After one half-life, for example 10439 days for record 3, the result is half the activity; a
    // reference date after today gives days < 0 and a value above it.
    return double(record.activity) * std::exp(-std::log(2.0) / halfLifeDays * days);
}

} // namespace orva
