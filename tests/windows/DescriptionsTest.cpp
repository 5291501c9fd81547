// Each window's column set, folder, extension and clearing rule, against the texts of the methods.
#include "MethodRegistry.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

struct Expected {
    int id;
    const char *window;
    const char *headers;       // "|"-joined, column 0 first
    QList<int> hidden;
    int firstCleared;
    const char *folder;
    const char *extension;
    const char *filter;
    int uncertaintyColumn;
};

const char *const kAlpha4 =
    "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|||Měr.m [mg/l]|V [l]|A(m) [Bq/mg]|N [imp]|A [Bq/l]|"
    "NVA [Bq/l]|NDA [Bq/l]|NMP [Bq/l]|N1 [imp]|N2 [imp]|N3 [imp]|N4 [imp]|N5 [imp]|u [1/(Bq.s)]";
const char *const kGeneral =
    "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|||m(u)[mg/l]|V(u) [l]|A(m) [Bq/mg]|N [imp]|A [Bq/l]|"
    "NVA [Bq/l]|NDA [Bq/l]|NMP [Bq/l]|N1 [imp]|N2 [imp]|N3 [imp]|N4 [imp]|N5 [imp]|u [1/(Bq.s)]";
const char *const kCycles = "N1[imp]|N2[imp]|N3[imp]|N4[imp]|N5[imp]";

const std::vector<Expected> &expected()
{
    static const QString alpha5 = QStringLiteral(
        "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|V [l]|m1 [g]|m2 [g]|Účinnost [1/(s.Bq)]|N [imp]|"
        "A [Bq/l]|NVA [Bq/l]|NDA [Bq/l]|NMP [Bq/l]|%1|R").arg(kCycles);
    static const QString trev = QStringLiteral(
        "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|V [l]|Účinnost[%]|N [imp]|A [Bq/m3]|NVA [Bq/m3]|"
        "NDA [Bq/m3]|NMP [Bq/m3]|%1").arg(kCycles);
    static const QString po210 = QStringLiteral(
        "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|V [l]|m1 [g]|m2 [g]|Účinnost [1/(s.Bq)]|N [imp]|"
        "A [Bq/l]|NVA [Bq/l]|NDA [Bq/l]|NMP [Bq/l]|%1|u [1/(Bq.s)]").arg(kCycles);
    static const QString aero = QStringLiteral(
        "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|V [m3]|m1 [g]|m2 [g]|Účinnost [1/(s.Bq)]|N [imp]|"
        "A [Bq/m3]|NVA [Bq/m3]|NDA [Bq/m3]|NMP\nKSN|%1|R").arg(kCycles);
    static const QString b7612 = QStringLiteral(
        "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|m2 [g]|m1 [g]|V [l]|Účinnost [1/(s.Bq)]|N [imp]|"
        "A [Bq/l]|NVA [Bq/l]|NDA [Bq/l]|NMP [Bq/l]|%1| R ").arg(kCycles);
    static const QString pb = QStringLiteral(
        "č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|m [g]|V [l]|A(Pb) [Bq]|Účinnost [1/(s.Bq)]|N [imp]|"
        "A [Bq/l]|NVA [Bq/l]|NDA [Bq/l]|NMP [Bq/l]|%1| R ").arg(kCycles);
    static const QString ba = QStringLiteral(
        "    č.|Kód|Číslo vzorku|Popis vzorku:|t [s]|N [o]|V [l]|m1 [g]|m2 [g]|Účinnost [1/(s.Bq)]|N [imp]|"
        "A [Bq/l]|NVA [Bq/l]|NDA [Bq/l]|NMP\rKSN|%1|R").arg(kCycles);
    static const QString ra = QStringLiteral(
        "č|Kód|Číslo vzorku|Popis|t[s]|N[o]|V[ml]|u [1/(s.Bq)]|N [Imp]|Čas srážení|Čas startu|A[Bq/l]|"
        "NVA[Bq/l]|NDA[Bq/l]|NMP[Bq/l]|%1|Kt").arg(kCycles);
    static const QByteArray a5 = alpha5.toUtf8(), tr = trev.toUtf8(), po = po210.toUtf8(), ae = aero.toUtf8(),
                            b12 = b7612.toUtf8(), p = pb.toUtf8(), b = ba.toUtf8(), r = ra.toUtf8();
    static const std::vector<Expected> all{
        {1, "Mereni1", kAlpha4, {6, 7, 8, 10}, 10, "EP", ".DEP", "Data (*.dep)|*.dep|Všechny soubory (*.*)|*.*", 15},
        {2, "trasa01", r.constData(), {}, 10, "ORVA_R", ".ORR", "Data (*.ORR)|*.ORR|Všechny soubory (*.*)|*.*", -1},
        {3, "Mereni3", a5.constData(), {}, 10, "CSN_B", ".CSN", "Data (*.csn)|*.csn|Všechny soubory (*.*)|*.*", 14},
        {5, "Mereni4", b12.constData(), {}, 10, "BETA", ".BET", "Data (*.bet)|*.bet|Všechny soubory (*.*)|*.*", 14},
        {6, "Mereni6", tr.constData(), {}, 10, "TREV", ".TRV", "Data (*.trv)|*.trv|Všechny soubory (*.*)|*.*", -1},
        {7, "Mereni7", p.constData(), {6, 20}, 10, "PB210", ".PBB", "Data (*.pbb)|*.pbb|Všechny soubory (*.*)|*.*", 14},
        {8, "Mereni8", b.constData(), {}, 10, "BETA_ALFA", ".ABM", "Data (*.abm)|*.abm|Všechny soubory (*.*)|*.*", -1},
        {9, "Mereni9", po.constData(), {7, 8, 9}, 10, "PO210", ".pol", "Data (*.pol)|*.pol|Všechny soubory (*.*)|*.*", 14},
        {10, "Mereni10", ae.constData(), {7, 8, 20}, 10, "AERO_BA", ".AER", "Data (*.aer)|*.aer|Všechny soubory (*.*)|*.*", -1},
        {12, "Mereni11", b12.constData(), {6, 7, 20}, 10, "BETA_7613", ".BER", "Data (*.ber)|*.ber|Všechny soubory (*.*)|*.*", -1},
        {13, "Mereni_ALFA_V", kGeneral, {6, 7, 8, 9, 10, 12, 13, 14, 15}, 11, "VSEOB_MERENI_ALFA", ".VMA",
         "Data (*.vma)|*.vma|Všechny soubory (*.*)|*.*", -1},
        {14, "Mereni_BETA_V", kGeneral, {6, 7, 8, 9, 10, 12, 13, 14, 15, 21}, 11, "VSEOB_MERENI_BETA", ".VMB",
         "Data (*.vmb)|*.vmb|Všechny soubory (*.*)|*.*", -1},
    };
    return all;
}

} // namespace

TEST(MethodDescriptions, ColumnSetsFoldersAndClearingAsEachMethodStates)
{
    ASSERT_EQ(allMethodDescriptions().size(), expected().size());
    for (const Expected &e : expected()) {
        SCOPED_TRACE(e.window);
        const MethodDescription *d = methodDescription(e.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowName, QString::fromUtf8(e.window));
        QStringList headers;
        QList<int> hidden;
        for (size_t c = 0; c < d->columns.size(); ++c) {
            headers << d->columns[c].header;
            if (d->columns[c].width == 0)
                hidden << int(c);
        }
        // Beta 7613 shares the 7612 headers, but shows neither mass column.
        EXPECT_EQ(headers.join('|'), QString::fromUtf8(e.headers));
        EXPECT_EQ(hidden, e.hidden);
        EXPECT_EQ(d->firstClearedColumn, e.firstCleared);
        EXPECT_EQ(d->resultFolder, QString::fromUtf8(e.folder));
        EXPECT_EQ(d->extension, QString::fromUtf8(e.extension));
        EXPECT_EQ(d->filter, QString::fromUtf8(e.filter));
        EXPECT_EQ(d->uncertaintyColumn, e.uncertaintyColumn);
        EXPECT_TRUE(d->defaultCode.size() == 3);
    }
    EXPECT_EQ(methodDescription(4), nullptr);
    EXPECT_EQ(methodDescription(11), nullptr);
}

TEST(MethodDescriptions, WidthsOfSomeColumnsAsGivenInTwips)
{
    struct W { int id, col, twips; };
    for (W w : {W{1, 4, 700}, W{1, 21, 1200}, W{2, 9, 1650}, W{2, 3, 2500}, W{3, 9, 1100}, W{6, 7, 1500},
                W{8, 0, 750}, W{9, 1, 520}, W{13, 2, 700}, W{14, 21, 0}, W{5, 15, 800}, W{13, 16, 900}}) {
        SCOPED_TRACE(testing::Message() << "method " << w.id << " column " << w.col);
        EXPECT_EQ(methodDescription(w.id)->columns[size_t(w.col)].width, w.twips);
    }
    EXPECT_EQ(methodDescription(13)->headerHeight, 500);
    EXPECT_EQ(methodDescription(2)->headerHeight, 500);
    EXPECT_EQ(methodDescription(3)->headerHeight, 600);
}

TEST(MethodDescriptions, OnlyTheThreeDiscardingWindowsLoseTheirTableOnClose)
{
    QList<int> discarding;
    for (const auto &d : allMethodDescriptions())
        if (d.closeDiscards)
            discarding << d.methodId;
    EXPECT_EQ(discarding, (QList<int>{2, 8, 12}));
}
