/*
 * Combines, for one file, the journal's per-file state with the verification of the whole chain,
 * and renders both as Czech sentences for the window. changesText condenses the change list of one
 * journal line.
 */
#include "FileJournal.h"
#include <QJsonObject>

namespace orva::qa {

FileJournal fileJournal(const QString &home, const QString &path)
{
    return {journal::fileState(home, path), journal::verify(home)};
}

QStringList FileJournal::summary() const
{
    QStringList s;
    // There is exactly one chain sentence: unreadable, broken at a line, or whole with its line
    // count. A torn last line is reported alongside any of them.
    if (!chain.readable)
        s << QStringLiteral("Deník nelze přečíst: ") + chain.error;
    else if (chain.brokenLine)
        s << QStringLiteral("Deník je porušen na řádku %1: záznam byl změněn nebo odstraněn.").arg(chain.brokenLine);
    else
        s << QStringLiteral("Deník je neporušený (%1 řádků).").arg(chain.lines);
    if (chain.tornEnd)
        s << QStringLiteral("Poslední řádek deníku je neúplný (zápis nebyl dokončen, např. při výpadku napájení).");
    // This is the line number quoted in the match sentences. It is 0 when the file has no journal
    // lines.
    const int last = file.lines.empty() ? 0 : file.lines.back().number;
    switch (file.match) {
    case journal::FileMatch::NoLines:
        s << QStringLiteral("Deník o souboru %1 nemá žádný záznam.").arg(file.name);
        break;
    case journal::FileMatch::Matches:
        s << QStringLiteral("Soubor odpovídá poslednímu záznamu deníku (řádek %1).").arg(last);
        break;
    case journal::FileMatch::Interrupted:
        s << QStringLiteral("Zápis podle řádku %1 nebyl dokončen: soubor je v podobě před ním.").arg(last);
        break;
    case journal::FileMatch::ChangedOutside:
        s << QStringLiteral("Soubor byl od posledního záznamu deníku (řádek %1) změněn mimo program!").arg(last);
        break;
    }
    // Each gap is the number of a line before whose write the file had been changed outside the
    // program.
    for (int g : file.gaps)
        s << QStringLiteral("Před zápisem podle řádku %1 byl soubor změněn mimo program.").arg(g);
    return s;
}

QString changesText(const QJsonArray &changes, int shown)
{
    QStringList parts;
    for (const QJsonValue &v : changes) {
        // Stops after 'shown' entries and only counts the rest. Example: six changes with shown =
        // 4 give four entries and „… celkem 6 změn“. With no changes at all, the fixed „beze změny
        // údajů“ text is returned.
        if (parts.size() == shown)
            break;
        const QJsonObject o = v.toObject();
        const QString change = QStringLiteral("„%1“ → „%2“").arg(o.value(QLatin1String("old")).toString(),
                                                              o.value(QLatin1String("new")).toString());
        // An entry with a field key names that field. Any other entry is a table cell, given by
        // its row and column.
        if (o.contains(QLatin1String("field")))
            parts << o.value(QLatin1String("field")).toString() + QStringLiteral(": ") + change;
        else
            parts << QStringLiteral("ř. %1, sl. %2: ")
                         .arg(o.value(QLatin1String("row")).toInt())
                         .arg(o.value(QLatin1String("column")).toInt())
                     + change;
    }
    if (changes.size() > shown)
        parts << QStringLiteral("… celkem %1 změn").arg(changes.size());
    if (parts.isEmpty())
        return QStringLiteral("beze změny údajů");
    return parts.join(QStringLiteral("; "));
}

} // namespace orva::qa
