// What the operator reads is correct Czech. The corrected strings are listed here with the wrong
// forms they replaced; no source file may bring a wrong form back. File contents and log lines
// other programs read keep their bytes ("Cas mereni:", " miska neni v poloze", "Opakovani inic ").
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// One pair per correction: only the wrong text is searched for, and the right text appears only in
// the failure message.
struct Correction {
    const char *wrong;
    const char *right;
};

// Each wrong form is matched as a plain substring, so some entries carry their neighbouring space,
// period or quote to hit only the faulty literal ending. Where the right side is a parenthesised
// note, it explains the failure and is not a replacement.
const Correction kCorrections[] = {
    {"VN sicntilační sondy", "VN scintilační sondy"},
    {"spodní a horni diskriminace", "spodní a horní diskriminace"},
    {"&Nastaveni tiskárny", "&Nastavení tiskárny"},
    {"Aktivita etalonu neni zadána", "Aktivita etalonu není zadána"},
    {"Došlo k chybe pri ctení", "Došlo k chybě při čtení"},
    {"Servisní měření' neni aktivována", "Servisní měření' není aktivována"},
    {"je příliž malý", "je příliš malý"},
    {"Měěření", "Měření"},
    {"pracovního bodU_vedl vedlejšího", "pracovního bodu vedlejšího"},
    {"konec meření", "konec měření"},
    {"neni standard pro stanovení VN", "není standard pro stanovení VN"},
    {"procedůře", "proceduře"},
    {"Oznamení", "Oznámení"},
    {"musí být větší ne 0", "musí být větší než 0"},
    {"hlavnního", "hlavního"},
    {"celokový", "celkový"},
    {"Zadejte jméno číslo nuklidu", "Zadejte číslo nuklidu"},
    {"s vobou", "s volbou"},
    {"měřrní", "měření"},
    {" sekund .\"", "sekundu. / sekundy. / sekund."},
    {"PROPORCIONÁLN)", "PROPORCIONÁLNÍ"},
    {"se ustaluje ,čekejte", "se ustaluje, čekejte"},
    {"ukončeno .\"", "ukončeno."},
    {"zadány .\"", "zadány."},
    {"prosím .\"", "prosím."},
    {"prosím, Ustaluje", "prosím, ustaluje"},
    {"detektoru ..\"", "detektoru."},
    {"času měření  t=", "času měření t="},
    {"Přenašeč dolu", "Přenašeč dolů"},
    {"přenašeč dolu", "přenašeč dolů"},
    {"Probíhá měření , ", "Probíhá měření, "},
    {"U[V)", "U[V]"},
    {"\"Ucin =\"", "\"Účin =\""},
    {"p5i transportu", "(the export names no product)"},
    {"MS Excel", "(the export names no product)"},
    {"\"Even\", \"Mark\", \"None\", \"Odd\", \"Space\"", "Sudá, Značka, Žádná, Lichá, Mezera"},
};

// Every .cpp and .h below ORVA_SOURCE_DIR is checked against every entry. Each hit is reported
// separately, with the file and both forms.
TEST(CzechTexts, NoCorrectedTypoComesBack)
{
    int files = 0;
    for (QDirIterator it(QStringLiteral(ORVA_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        // ASSERT ends the whole test at the first file that cannot be opened.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        // Decoding as UTF-8 first lets forms with Czech letters match as characters. The search is
        // case-sensitive, which is why both capitalisations of "přenašeč dolu" are listed.
        const QString text = QString::fromUtf8(f.readAll());
        ++files;
        for (const Correction &c : kCorrections)
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.wrong)))
                << f.fileName().toStdString() << ": \"" << c.wrong << "\" is now \"" << c.right << '"';
    }
    // Without this bound, a wrong or empty source path would check nothing and still pass.
    EXPECT_GT(files, 100);
}

} // namespace
