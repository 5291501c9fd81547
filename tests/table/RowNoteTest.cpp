// The notes a series writes after the operator's description, and the description got back when the
// row is measured again.
#include "RowNote.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

const QString Stop = QStringLiteral("POZOR, měření přerušeno t[s]=12");

} // namespace

TEST(RowNote, TheNoteFollowsTheDescriptionWhichIsNeverCut)
{
    const QString ninety(90, u'd');
    const QString long120(120, u'd');
    const struct {
        QString cell;
        QString note;
        QString expected;
    } cases[] = {
        {QStringLiteral("Uranový standard"), Stop, QStringLiteral("Uranový standard — ") + Stop},
        {QString(), Stop, Stop},   // no description: the note alone
        // A failure text first, then the interruption after it.
        {QStringLiteral("Pozadí — PC-ORVA (přenos)"), Stop, QStringLiteral("Pozadí — PC-ORVA (přenos) ") + Stop},
        {QStringLiteral("PC-ORVA (přenos)"), Stop, QStringLiteral("PC-ORVA (přenos) ") + Stop},
        // Cut to the column's 100 characters: 90 + " — " leaves 7 for the note.
        {ninety, Stop, ninety + QStringLiteral(" — POZOR, ")},
        // Less than five characters of room: the note stays out, the description stays whole.
        {QString(94, u'd'), Stop, QString(94, u'd')},
        {long120, Stop, long120},
        {QString(), QString(120, u'n'), QString(100, u'n')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        EXPECT_EQ(withRowNote(c.cell, c.note, 100), c.expected);
        EXPECT_LE(withRowNote(c.cell, c.note, 100).size(), std::max<qsizetype>(100, c.cell.size()));
    }
}

TEST(RowNote, MeasuredAgainTheDescriptionComesBackAlone)
{
    const struct {
        QString cell;
        QString description;
    } cases[] = {
        {QStringLiteral("radek 2 — E2 miska neni v poloze,"), QStringLiteral("radek 2")},
        {QStringLiteral("Uranový standard — ") + Stop, QStringLiteral("Uranový standard")},
        {QStringLiteral("Pozadí — PC-ORVA (komunikace - příkaz č.:9) ") + Stop, QStringLiteral("Pozadí")},
        {QStringLiteral("Pozadí — Chyba :E3 nelze nastavit"), QStringLiteral("Pozadí")},
        {QStringLiteral("a — b — POZOR, m"), QStringLiteral("a — b")},   // a note cut to the column
        {Stop, QString()},                                                // a note alone (older files)
        {QStringLiteral("E2 miska neni v poloze,"), QString()},
        // The operator's own dashes and words stay.
        {QStringLiteral("Praha — Brno"), QStringLiteral("Praha — Brno")},
        {QStringLiteral("Vzorek — Eva"), QStringLiteral("Vzorek — Eva")},
        {QStringLiteral("Vzorek — Chyba měření"), QStringLiteral("Vzorek — Chyba měření")},
        {QStringLiteral("Vzorek — PO"), QStringLiteral("Vzorek — PO")},
        {QStringLiteral("POZOR na víko"), QStringLiteral("POZOR na víko")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rowDescription(c.cell), c.description) << c.cell.toStdString();
        // Noted again, the description leads and the new note follows it alone.
        if (!c.description.isEmpty()) {
            EXPECT_EQ(withRowNote(rowDescription(c.cell), Stop, 100), c.description + QStringLiteral(" — ") + Stop);
        }
    }
}
