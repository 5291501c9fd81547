// The 2089-byte plateau file: a fixture put together from the layout (offsets written out here,
// not taken from the program), loaded, saved back byte for byte, patched in place.
#include "Fakes.h"
#include "Numbers.h"
#include "PlateauFile.h"
#include "PlateauModel.h"
#include "TextCodec.h"
#include "PinnedSeparator.h"
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Writes the 16-bit value little-endian at a byte offset; QByteArray::data() is not
// bounds-checked, so the caller keeps offset + 2 within the array.
void putI16(QByteArray &b, int offset, int16_t v) { qToLittleEndian(v, b.data() + offset); }
// Copies the float's bit pattern into an integer with memcpy, then stores it little-endian like
// the 16-bit fields.
void putF32(QByteArray &b, int offset, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, b.data() + offset);
}

// A proportional-detector plateau of 3 points stored by the run of Mereni3 (code 23):
//   offset    0: detector 2          offset    2: record 1
//   offset    4: main counts         400, 900, 1000 (points 1..3)
//   offset  404: main voltages       1200, 1210, 1220
//   offset  804: guard voltages      300, 315, 0
//   offset 1204: guard counts        20, 480, 0
//   offset 2059: MainHv 1210         offset 2064: 30 s per point    offset 2066: GuardHv 300
//   offset 2068: "13.12.2026 08.00.00"                              offset 2087: method 23
QByteArray fixture()
{
    // Zero-filled, so points 4 to 100 and every unnamed byte read as zero; the overwrite test
    // shows the save leaves only 1604..2058 and 2061..2063 untouched, so every other zero here
    // must come back from the save.
    QByteArray b(2089, '\0');
    putI16(b, 0, 2);
    putI16(b, 2, 1);
    // Each of the four arrays holds 100 floats and starts 400 bytes after the previous one, so
    // point i of array k is at 4 + 400k + 4(i - 1): the main voltage of point 2 is at 404 + 4 =
    // 408.
    const float counts[] = {400, 900, 1000}, hv[] = {1200, 1210, 1220}, guard[] = {300, 315, 0}, guardN[] = {20, 480, 0};
    for (int i = 0; i < 3; ++i) {
        putF32(b, 4 + 4 * i, counts[i]);
        putF32(b, 404 + 4 * i, hv[i]);
        putF32(b, 804 + 4 * i, guard[i]);
        putF32(b, 1204 + 4 * i, guardN[i]);
    }
    putI16(b, 2059, 1210);
    putI16(b, 2064, 30);
    putI16(b, 2066, 300);
    // Exactly 19 characters with no terminator, filling 2068..2086 so the method code can start at
    // 2087.
    std::memcpy(b.data() + 2068, "13.12.2026 08.00.00", 19);
    // The method code takes the last two bytes, 2087 and 2088, which sets the record length to
    // 2089.
    putI16(b, 2087, 23);
    return b;
}

// Each test gets a fresh context, model and separator guard; the constructor selects a
// proportional detector, method 3 and the alpha-5 and beta voltage ranges, which a test may change
// before loading.
struct PlateauFiles : ::testing::Test {
    PinnedSeparator comma;
    TestContext t;
    PlateauModel model;
    PlateauFiles()
    {
        AppState &s = t.ctx.state;
        s.cfg.detector = DetectorProportional;
        s.cfg.currentMethod = 3;
        s.cfg.hvAlpha5 = {1000, 2000};
        s.cfg.hvBeta = {1400, 2400};
    }
    // Every file of these tests is created inside the context's home folder.
    QString path(const QString &name) const { return QDir(t.ctx.home).filePath(name); }
    void write(const QString &p, const QByteArray &bytes)
    {
        QFile f(p);
        // ASSERT in a void helper returns only from write, not from the test; the test goes on and
        // its load then fails.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &p)
    {
        QFile f(p);
        // A missing or unreadable file gives an empty array, so comparisons fail instead of
        // crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList messages() const
    {
        QStringList out;
        // Only message and notice dialogs are collected, so other kinds recorded by the fake
        // dialogs are not counted as warnings.
        for (const auto &m : t.dialogs->shown)
            if (m.kind == "message" || m.kind == "notice")
                out << m.text;
        return out;
    }
};

} // namespace

TEST_F(PlateauFiles, LoadFillsTheWindowAndTheState)
{
    write(path("A.pla"), fixture());
    AppState &s = t.ctx.state;
    s.cfg.currentMethod = 3;   // the window of the method whose run stored it: no warning
    ASSERT_TRUE(LoadPlateau(t.ctx, model, path("A.pla")));
    EXPECT_TRUE(messages().isEmpty());
    // Record number 1 from offset 2 becomes the selected standard; MainHv, the time and GuardHv
    // come from 2059, 2064 and 2066.
    EXPECT_EQ(s.selectedStandard, 1);
    EXPECT_EQ(s.cfg.mainHv, 1210);
    EXPECT_EQ(s.measureTime, 30);
    // The single time field at 2064 fills both the measure time and the plateau time.
    EXPECT_EQ(s.plateauTime, 30);
    EXPECT_EQ(s.cfg.guardHv, 300);
    EXPECT_EQ(model.point(2).mainHv, 1210.0f);
    EXPECT_EQ(model.point(2).mainCount, 900.0f);
    EXPECT_EQ(model.point(2).guardHv, 315.0f);
    EXPECT_EQ(model.point(2).guardCount, 480.0f);
    // Table cells carry the plain number, while the category label below keeps a leading blank.
    EXPECT_EQ(model.text(2, ColMainHv), "1210");
    EXPECT_EQ(model.text(2, ColMainCount), "900");
    EXPECT_EQ(model.text(2, ColGuardHv), "315");
    EXPECT_EQ(model.text(2, ColGuardCount), "480");
    EXPECT_EQ(model.label(2), " 1210");
    EXPECT_EQ(model.value(SeriesCounts, 2), 900.0f);
    // A plain load does not analyse, so the fitted-line series has no value at the point.
    EXPECT_EQ(model.value(SeriesLine, 2), std::nullopt);
    EXPECT_EQ(model.yTitle(), "N[imp] za t=30 s");
    // The table has one row more than the 100 categories of the record.
    EXPECT_EQ(model.rowCount(), 101);
    EXPECT_EQ(model.categoryCount(), 100);
}

TEST_F(PlateauFiles, SaveWritesTheLayoutByteForByte)
{
    write(path("A.pla"), fixture());
    AppState &s = t.ctx.state;
    // Method 23 is selected, so the save writes 23 back at 2087, as the fixture holds.
    s.cfg.currentMethod = 23;
    ASSERT_TRUE(LoadPlateau(t.ctx, model, path("A.pla")));
    // The fake clock supplies the timestamp written at 2068; these values make the saved text
    // equal to the fixture's.
    t.clock->date = QDate(2026, 12, 13);
    t.clock->seconds = 8 * 3600;
    ASSERT_TRUE(SavePlateau(t.ctx, model, path("B.pla")));
    EXPECT_EQ(read(path("B.pla")), fixture());
}

TEST_F(PlateauFiles, SavingOverAFileKeepsTheBytesTheRecordDoesNotCover)
{
    // An existing file longer than a record, filled with a marker byte, shows which bytes the save
    // leaves alone and that it does not truncate.
    QByteArray old(2200, '\x5A');
    write(path("C.pla"), old);
    write(path("A.pla"), fixture());
    t.ctx.state.cfg.currentMethod = 23;
    ASSERT_TRUE(LoadPlateau(t.ctx, model, path("A.pla")));
    ASSERT_TRUE(SavePlateau(t.ctx, model, path("C.pla")));
    const QByteArray b = read(path("C.pla"));
    ASSERT_EQ(b.size(), 2200);
    // 1604..2058 lies between the end of the guard counts (1204 + 400) and MainHv at 2059.
    EXPECT_EQ(b.mid(1604, 455), QByteArray(455, '\x5A'));
    // 2061..2063 lies between the two bytes of MainHv and the time at 2064.
    EXPECT_EQ(b.mid(2061, 3), QByteArray(3, '\x5A'));
    EXPECT_EQ(b.mid(2089), QByteArray(111, '\x5A'));
    // Expected file: the fixture with those two gaps and the 111-byte tail still holding the
    // marker byte.
    QByteArray expected = fixture();
    expected.append(QByteArray(111, '\x5A'));
    std::memset(expected.data() + 1604, 0x5A, 455);
    std::memset(expected.data() + 2061, 0x5A, 3);
    EXPECT_EQ(b, expected);
}

TEST_F(PlateauFiles, AShortFileLoadsNothing)
{
    // One byte short of a full record.
    write(path("S.pla"), fixture().left(2088));
    // A value planted in the model shows that a failed load leaves the points as they were.
    model.point(1).mainHv = 5;
    EXPECT_FALSE(LoadPlateau(t.ctx, model, path("S.pla")));
    ASSERT_EQ(messages().size(), 1);
    // The error text names the path and continues after "\r(".
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Došlo k chybě při čtení/zápisu souboru ") + path("S.pla") + "\r("));
    EXPECT_EQ(t.dialogs->shown.back().title, "Chyba");
    EXPECT_EQ(model.point(1).mainHv, 5.0f);
    // The configuration is not filled from the short file either.
    EXPECT_EQ(t.ctx.state.cfg.mainHv, 0);
}

TEST_F(PlateauFiles, WarningsAboutDetectorAndMethod)
{
    struct Case { int detector, current, stored; QString message; };
    // Stored 23 with method 3 and stored 19 with method 9 load silently, whereas stored 3 with
    // method 3 warns; a different detector or a stored 0 warn as well.
    const Case cases[] = {
        {2, 3, 23, ""},
        {2, 9, 19, ""},                                   // a Po-210 plateau in Po-210
        {1, 3, 23, "Pozor, načítáte plato, změřené na jiném typu detektoru než je v automatu."},
        {2, 3, 3, "Pozor, načetli jste plato, změřené pro odlišnou metodu, než máte navolenou."},   // saved from the window
        {2, 3, 0, "Pozor, načetli jste plato, změřené s nedefinovanou metodou, chcete přiřadit aktuální metodu ?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QByteArray b = fixture();
        // Only the method code of a fresh fixture is changed for each case.
        putI16(b, 2087, int16_t(c.stored));
        write(path("W.pla"), b);
        t.ctx.state.cfg.detector = int16_t(c.detector);
        t.ctx.state.cfg.currentMethod = int16_t(c.current);
        // Cleared so that messages() sees only the dialogs of this load.
        t.dialogs->shown.clear();
        t.dialogs->script.push_back({QString(), MsgResult::No, {}});   // either answer loads
        EXPECT_TRUE(LoadPlateau(t.ctx, model, path("W.pla")));
        t.dialogs->script.clear();
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Every case, warned or not, still loads the points.
        EXPECT_EQ(model.point(3).mainHv, 1220.0f);
    }
}

TEST_F(PlateauFiles, DialogFilterByMethod)
{
    // Method 1 gives .plp, 3, 6 and 13 give .pla, 5 and 7 give .plb, and 9 and 0 fall back to the
    // .pl* wildcard.
    const struct { int method; const char *filter; } rows[] = {
        {1, "Plato (*.plp)|*.plp|Všechny soubory (*.*)|*.*"},
        {3, "Plato (*.pla)|*.pla|Všechny soubory (*.*)|*.*"},
        {6, "Plato (*.pla)|*.pla|Všechny soubory (*.*)|*.*"},
        {13, "Plato (*.pla)|*.pla|Všechny soubory (*.*)|*.*"},
        {5, "Plato (*.plb)|*.plb|Všechny soubory (*.*)|*.*"},
        {7, "Plato (*.plb)|*.plb|Všechny soubory (*.*)|*.*"},
        {9, "Plato (*.pl*)|*.pl*|Všechny soubory (*.*)|*.*"},
        {0, "Plato (*.pl*)|*.pl*|Všechny soubory (*.*)|*.*"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(plateauDialogFilter(r.method), QString::fromUtf8(r.filter)) << r.method;
}

TEST_F(PlateauFiles, WindowSaveAsksBeforeOverwriting)
{
    // A three-byte file, so it is easy to see whether the save replaced it.
    write(path("E.pla"), QByteArray("old"));
    t.dialogs->script.push_back({QStringLiteral("Uložení"), MsgResult::Ok, path("E.pla")});
    // Answering No to the overwrite question cancels the save: the file keeps its bytes and the
    // caption gets no file name.
    t.dialogs->script.push_back({QStringLiteral("již existuje"), MsgResult::No, {}});
    savePlateauFromWindow(t.ctx, model);
    EXPECT_EQ(read(path("E.pla")), QByteArray("old"));
    EXPECT_EQ(model.caption(), QStringLiteral("Nastavení pracovního bodu "));

    t.dialogs->script.push_back({QStringLiteral("Uložení"), MsgResult::Ok, path("E.pla")});
    t.dialogs->script.push_back({QStringLiteral("již existuje"), MsgResult::Yes, {}});
    savePlateauFromWindow(t.ctx, model);
    // With Yes a full 2089-byte record replaces the three-byte file.
    EXPECT_EQ(read(path("E.pla")).size(), 2089);

    t.dialogs->script.push_back({QStringLiteral("Načtení"), MsgResult::Ok, path("E.pla")});
    loadPlateauFromWindow(t.ctx, model);
    // Loading puts the file's path in brackets into the window caption.
    EXPECT_EQ(model.caption(), QStringLiteral("Nastavení pracovního bodu [ ") + path("E.pla") + " ]");
}
