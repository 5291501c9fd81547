#include "DemoSeries.h"
#include "AppContext.h"
#include "MethodRegistry.h"
#include "TableCommands.h"
#include <QDir>
#include <iterator>

namespace orva {

SampleTable demoFirstSeries(const AutomatConfig &cfg)
{
    SampleTable t;
    const MethodDescription *d = methodDescription(cfg.currentMethod);
    if (!d)
        return t;
    AppContext ctx;
    ctx.state.cfg = cfg;
    initialTable(*d, t, ctx);
    // Code, sample number, description, t [s], cycles, V [l].
    const QStringList rows[] = {
        {QStringLiteral("URA"), QStringLiteral("U-NAT 35 mg"), QStringLiteral("Uranový standard 875 Bq"), QStringLiteral("60"),
         QStringLiteral("1"), QString()},
        {},   // planchet 2: the beta plateau standard, not for an alpha method
        {QStringLiteral("VZO"), QStringLiteral("240115"), QStringLiteral("Voda Brno, odběr 14.12."), QStringLiteral("60"),
         QStringLiteral("2"), QStringLiteral("1")},
        {},   // planchet 4: the KCl standard of the beta methods
        {QStringLiteral("POZ"), QString(), QStringLiteral("Pozadí"), QStringLiteral("120"), QStringLiteral("1"), QString()},
    };
    for (int r = 0; r < int(std::size(rows)) && r + 1 < t.rowCount(); ++r)
        for (int c = 0; c < rows[r].size() && c + 1 < t.columnCount(); ++c)
            t.setText(r + 1, c + 1, rows[r][c]);
    return t;
}

QString demoFirstSeriesPath(const QString &home, const AutomatConfig &cfg)
{
    const MethodDescription *d = methodDescription(cfg.currentMethod);
    if (!d)
        return {};
    return QDir(QDir(home).filePath(d->resultFolder)).filePath(QStringLiteral("PRVNI") + d->extension);
}

} // namespace orva
