/*
 * Turns a pipe-separated filter string into Qt name filters, one per text-and-patterns pair.
 */
#include "FileFilter.h"

namespace orva {

QStringList qtNameFilters(const QString &oldFilter)
{
    QStringList out;
    const QStringList parts = oldFilter.split(QLatin1Char('|'));
    // Steps through pairs; a trailing text without its pattern part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString joined = patterns.join(QLatin1Char(' '));
        if (text.endsWith(QLatin1Char(')')) && text.contains(QLatin1Char('(')))
            out << text;   // Qt takes the patterns from the last brackets
        else
            out << text + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    // Input with no complete pair, e.g. "*.txt", comes back whole as one filter; an empty string
    // gives an empty list.
    if (out.isEmpty() && !oldFilter.isEmpty())
        out << oldFilter;
    return out;
}

} // namespace orva
