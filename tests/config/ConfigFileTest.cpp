#include "Bytes.h"
#include "ConfigFile.h"
#include "ConfigFixture.h"
#include "ConfigLayout.h"
#include "DefaultConfig.h"
#include "Fakes.h"
#include "Files.h"
#include "Settings.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString cfgPath(const TestContext &t) { return t.ctx.path(QStringLiteral("AUTOMAT.CFG")); }

} // namespace

TEST(ConfigParse, ReadsEveryPartAtItsOffset)
{
    const ParsedConfig p = parseConfig(configFixture());
    const AutomatConfig &c = p.cfg;
    EXPECT_TRUE(p.problems.isEmpty()) << p.problems.join(';').toStdString();
    EXPECT_EQ(c.portNumber, 3);
    EXPECT_EQ(c.secondaryTestTime, 30);
    EXPECT_FLOAT_EQ(c.standards[1].activity, 3.0f);
    EXPECT_EQ(c.standards[4].name, QStringLiteral("STD-5") + QString(15, u' '));
    EXPECT_EQ(c.standards[4].referenceDate, QStringLiteral("05.02.2025"));
    EXPECT_FLOAT_EQ(c.standards[4].relativeSlope, 2.5f);
    EXPECT_EQ(c.servicePassword, QStringLiteral("KOPRA"));
    EXPECT_EQ(c.windows[WinAlpha4Plateau].lower, 5);
    EXPECT_EQ(c.windows[WinBetaPlateau].upper, 901);
    EXPECT_EQ(c.guardHv, 850);
    EXPECT_FLOAT_EQ(c.kclActivity, 14.8f);
    EXPECT_EQ(c.spare1, QByteArray("ab\x01" "cd", 5));
    EXPECT_FLOAT_EQ(c.chemicalYield, 0.9f);
    EXPECT_EQ(c.hvSecondary.max, 1400);
    EXPECT_EQ(c.standards[4].mainHv, 1650);
    EXPECT_EQ(c.standards[0].secondaryHv, 900);
    EXPECT_EQ(c.upsMinutes, 120);
    EXPECT_EQ(c.portSettings, QStringLiteral("9600,O,8,1"));
    EXPECT_EQ(c.changerCapacity, 32);
    EXPECT_FLOAT_EQ(c.methodUncertainty[5], 0.3f);
    EXPECT_EQ(c.hvTrev.max, 900);
    EXPECT_EQ(c.windowBackColor, 0x123456);
    EXPECT_EQ(c.standards[5].name, QStringLiteral("SR90-6") + QString(14, u' '));
    EXPECT_EQ(c.standards[5].mainHv, 5000);
    EXPECT_EQ(c.standards[5].secondaryHv, 950);
    EXPECT_EQ(c.measureInterval, 60);
}

TEST(ConfigWrite, RoundTripKeepsEveryByte)
{
    const QByteArray fixture = configFixture();
    // Pure: the fields written over the old bytes give the old bytes, never-written ones included.
    EXPECT_EQ(serializeConfig(fixture, parseConfig(fixture).cfg), fixture);
    // Over bytes that hold nothing of it, every field byte of the fixture must come from the
    // fields themselves: a field written at a wrong offset leaves a 0xEE behind.
    EXPECT_EQ(serializeConfig(QByteArray(4097, '\xEE'), parseConfig(fixture).cfg), fixture);

    // Through the file: read at start-up, normalised, written at the end.
    TestContext t;
    writeBytes(cfgPath(t), fixture);
    ASSERT_TRUE(readConfig(t.ctx).ok());
    ASSERT_TRUE(writeConfig(t.ctx).ok());
    EXPECT_EQ(fileBytes(cfgPath(t)), fixture);
    EXPECT_TRUE(t.dialogs->shown.empty());
}

TEST(ConfigWrite, SettingsLengthMovesTheTailAndLeavesLeftovers)
{
    const QByteArray fixture = configFixture();
    AutomatConfig c = parseConfig(fixture).cfg;
    c.portSettings = QStringLiteral("115200,N,8,1");   // 12 characters: everything after moves by 2
    const QByteArray longer = serializeConfig(fixture, c);
    EXPECT_EQ(longer, configFixture("115200,N,8,1"));
    EXPECT_EQ(ByteReader(longer).i16(501), 32);      // ChangerCapacity at 489 + 12
    EXPECT_EQ(ByteReader(longer).i16(611), 5000);    // record 6 main HV at 599 + 12
    EXPECT_EQ(parseConfig(longer).cfg.standards[5].secondaryHv, 950);

    // Back to the 10-character text: the file is not cut, the last two bytes of the longer tail stay.
    c.portSettings = QStringLiteral("9600,O,8,1");
    const QByteArray shorter = serializeConfig(longer, c);
    EXPECT_EQ(shorter.size(), 4097);
    EXPECT_EQ(shorter.left(613), fixture.left(613));
    EXPECT_EQ(shorter.mid(613, 2), longer.mid(613, 2));   // record 6 secondary HV of the longer file
    EXPECT_EQ(shorter.mid(615), fixture.mid(615));
}

TEST(ConfigWrite, NewFileIsExactlyAsLongAsTheFormat)
{
    const QByteArray bytes = serializeConfig({}, defaultDemoConfig());
    EXPECT_EQ(bytes.size(), 4097);   // MeasureInterval at 4095 is the last byte written
    // Bytes nobody writes stay zero in a new file.
    for (int off : {240, 248, 254, 256, 384, 389, 390, 613, 4094})
        EXPECT_EQ(bytes[off], '\0') << off;
}

TEST(ConfigWrite, StandardVoltageRuleForRecordsOneToFiveOnly)
{
    TestContext t;
    writeBytes(cfgPath(t), configFixture());
    ASSERT_TRUE(readConfig(t.ctx).ok());
    auto &s = t.ctx.state.cfg.standards;
    s[1].mainHv = 5000;        // record 2: outside 0..4500
    s[2].secondaryHv = 1501;   // record 3: outside 0..1500
    s[3].mainHv = 4500;        // record 4: the limit itself stays
    s[5].mainHv = 5000;        // record 6: written as it is
    s[5].secondaryHv = 2000;
    ASSERT_TRUE(writeConfig(t.ctx).ok());
    const QByteArray b = fileBytes(cfgPath(t));
    ByteReader r(b);
    EXPECT_EQ(r.i16(453), 0);
    EXPECT_EQ(r.i16(465), 0);
    EXPECT_EQ(r.i16(457), 4500);
    EXPECT_EQ(r.i16(609), 5000);
    EXPECT_EQ(r.i16(611), 2000);
    EXPECT_EQ(s[1].mainHv, 0);   // in memory too
    EXPECT_EQ(s[2].secondaryHv, 0);
}

TEST(ConfigChecks, HvLimits)
{
    struct Case {
        int offset;   // minimum; maximum follows
        int16_t min, max, wantMin, wantMax;
        HvLimit AutomatConfig::*limit;
    };
    const Case cases[] = {
        {427, 6000, 100, 500, 5000, &AutomatConfig::hvAlpha5},    // min cut to 5000, then max below it
        {427, 3000, 2000, 500, 5000, &AutomatConfig::hvAlpha5},
        {427, 6000, 7000, 5000, 5000, &AutomatConfig::hvAlpha5},
        {427, -1, -1, 500, 5000, &AutomatConfig::hvAlpha5},
        {431, 0, 4000, 500, 4000, &AutomatConfig::hvBeta},        // Beta's minimum must be at least 1
        {427, 0, 4000, 0, 4000, &AutomatConfig::hvAlpha5},        // Alfa 5's may be 0
        {423, 1001, 1600, 0, 0, &AutomatConfig::hvAlpha4},        // both out of range: 0 each
        {423, 500, 400, 0, 1000, &AutomatConfig::hvAlpha4},
        {435, 2000, 100, 300, 1500, &AutomatConfig::hvSecondary},
        {435, -5, 1200, 300, 1200, &AutomatConfig::hvSecondary},
    };
    for (const Case &k : cases) {
        QByteArray b = configFixture();
        ByteWriter w(b);
        w.i16(k.offset, k.min);
        w.i16(k.offset + 2, k.max);
        const HvLimit got = parseConfig(b).cfg.*k.limit;
        EXPECT_EQ(got.min, k.wantMin) << k.offset << " " << k.min << "," << k.max;
        EXPECT_EQ(got.max, k.wantMax) << k.offset << " " << k.min << "," << k.max;
    }
    // TREV has no checks.
    QByteArray b = configFixture();
    ByteWriter(b).i16(499 + 34, -7);
    EXPECT_EQ(parseConfig(b).cfg.hvTrev.min, -7);
}

TEST(ConfigChecks, ValuesAndFlags)
{
    QByteArray b = configFixture();
    ByteWriter w(b);
    w.i16(4, 0);            // PlanchetCount < 1 -> 10
    w.i16(4095, 1001);      // MeasureInterval > 1000 -> 10
    w.i16(257, 1001);       // HvSettleTime -> 10
    w.f32(417, -1);         // ChemicalYield <= 0 -> 1
    w.f32(409, 2.6f);       // QuantileAlpha outside 1..2.5 -> 2.326
    w.f32(413, 0.5f);       // QuantileBeta
    w.i16(421, 7);          // WaitForOperator: any non-zero -> -1
    w.i16(447, 1);          // OfferTrev: only -1 is true
    w.i16(499 + 46, 5);     // OfferRadium
    w.i32(475, 10000);      // UpsMinutes -> 9999
    w.f32(483, 1000.5f);    // Pb210Efficiency > 1000 -> 0
    w.i16(499 + 42, 0);     // ServiceMeasureTime -> 1
    w.i32(499 + 60, 0);     // WindowBackColor -> white
    const AutomatConfig c = parseConfig(b).cfg;
    EXPECT_EQ(c.planchetCount, 10);
    EXPECT_EQ(c.measureInterval, 10);
    EXPECT_EQ(c.hvSettleTime, 10);
    EXPECT_FLOAT_EQ(c.chemicalYield, 1);
    EXPECT_FLOAT_EQ(c.quantileAlpha, 2.326f);
    EXPECT_FLOAT_EQ(c.quantileBeta, 2.326f);
    EXPECT_TRUE(c.waitForOperator);
    EXPECT_FALSE(c.offerTrev);
    EXPECT_FALSE(c.offerRadium);
    EXPECT_EQ(c.upsMinutes, 9999);
    EXPECT_FLOAT_EQ(c.pb210Efficiency, 0);
    EXPECT_EQ(c.serviceMeasureTime, 1);
    EXPECT_EQ(c.windowBackColor, 0xFFFFFF);

    // A NaN yield or quantile would poison every result: both get their defaults.
    ByteWriter(b).i32(417, 0x7FC00000);
    ByteWriter(b).i32(409, 0x7FC00000);
    const AutomatConfig n = parseConfig(b).cfg;
    EXPECT_FLOAT_EQ(n.chemicalYield, 1);
    EXPECT_FLOAT_EQ(n.quantileAlpha, 2.326f);
}

TEST(ConfigNormalise, DiscriminatorWindowsAndCounts)
{
    struct Case { int16_t lower, upper, wantLower, wantUpper; };
    const Case cases[] = {
        {5, 3, 5, 5}, {1, 1, 1, 1024}, {1, 2000, 1, 1024}, {0, 0, 1, 1024}, {-4, 300, 1, 300},
        {1024, 1024, 1024, 1024}, {2000, 10, 1, 1024}, {10, 200, 10, 200},
    };
    for (const Case &k : cases) {
        TestContext t;
        QByteArray b = configFixture();
        ByteWriter w(b);
        w.i16(275, k.lower);   // the α §5 measurement window
        w.i16(277, k.upper);
        w.i16(8, 90);          // SecondaryTestTime > 60
        w.i16(0, -2);          // PortNumber < 1
        w.i16(4, 40);          // PlanchetCount above the 32 positions
        writeBytes(cfgPath(t), b);
        ASSERT_TRUE(readConfig(t.ctx).ok());
        const AutomatConfig &c = t.ctx.state.cfg;
        EXPECT_EQ(c.windows[WinAlpha5].lower, k.wantLower) << k.lower << "," << k.upper;
        EXPECT_EQ(c.windows[WinAlpha5].upper, k.wantUpper) << k.lower << "," << k.upper;
        EXPECT_EQ(c.secondaryTestTime, 60);
        EXPECT_EQ(c.portNumber, 0);
        EXPECT_EQ(c.planchetCount, 32);
    }
}

TEST(ConfigNormalise, AdcChannelModes)
{
    struct Case { int16_t stored, inMemory; };
    for (const Case k : {Case{256, 256}, Case{1024, 1024}, Case{4096, 1024}, Case{0, 4096}, Case{512, 4096}}) {
        TestContext t;
        QByteArray b = configFixture();
        ByteWriter(b).i16(473, k.stored);
        writeBytes(cfgPath(t), b);
        ASSERT_TRUE(readConfig(t.ctx).ok());
        EXPECT_EQ(t.ctx.state.cfg.adcChannels, k.inMemory) << k.stored;
        EXPECT_EQ(t.ctx.state.channels1024(), k.stored != 256) << k.stored;
        if (k.stored == 0) {   // stored as 4096 at the next write
            ASSERT_TRUE(writeConfig(t.ctx).ok());
            EXPECT_EQ(ByteReader(fileBytes(cfgPath(t))).i16(473), 4096);
        }
    }
}

TEST(ConfigNormalise, ChangerCapacityQuestionRepeatsUntil16Or32)
{
    TestContext t;
    QByteArray b = configFixture();
    ByteWriter(b).i16(499, 0);   // ChangerCapacity
    writeBytes(cfgPath(t), b);
    const QString prompt = QString::fromUtf8(
        "Zadejte celkový počet misek podle počtu dopravníků. (jeden dopravník = 16, dva dopravníky = 32)");
    t.dialogs->script = {{prompt, MsgResult::Ok, QStringLiteral("20")},
                         {QString::fromUtf8("Nesprávná hodnota"), MsgResult::Ok, std::nullopt},
                         {prompt, MsgResult::Ok, QStringLiteral("32")}};
    ASSERT_TRUE(readConfig(t.ctx).ok());
    EXPECT_EQ(t.ctx.state.cfg.changerCapacity, 32);
    ASSERT_EQ(t.dialogs->shown.size(), 3u);
    EXPECT_EQ(t.dialogs->shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(t.dialogs->shown[0].text, prompt);
    EXPECT_EQ(t.dialogs->shown[0].title, QString::fromUtf8("Celkový počet misek"));
    EXPECT_EQ(t.dialogs->shown[1].text, QString::fromUtf8("Nesprávná hodnota, opakujte zadání prosím."));
    EXPECT_EQ(t.dialogs->shown[1].icon, MsgIcon::Error);
    EXPECT_GE(t.dialogs->splashClosed, 1);
    EXPECT_TRUE(t.dialogs->script.empty());

    // Headless: the question is not asked, the caller hears why.
    TestContext h;
    writeBytes(cfgPath(h), b);
    EXPECT_EQ(readConfig(h.ctx, ConfigOptions{false}).status, ConfigStatus::NeedsChangerCapacity);
    EXPECT_TRUE(h.dialogs->shown.empty());
}

TEST(ConfigRead, ShortFileReadsZerosThenDefaults)
{
    TestContext t;
    t.dialogs->script = {{{}, MsgResult::Ok, QStringLiteral("16")}};
    writeBytes(cfgPath(t), configFixture().left(291));   // ends after the discriminator windows
    const ConfigResult res = readConfig(t.ctx);
    ASSERT_TRUE(res.ok());
    EXPECT_FALSE(res.problems.isEmpty());
    const AutomatConfig &c = t.ctx.state.cfg;
    EXPECT_EQ(c.portNumber, 3);   // what is there is read
    EXPECT_EQ(c.windows[WinBeta].lower, 2);
    EXPECT_EQ(c.mainHv, 0);       // 293 lies past the end
    EXPECT_EQ(c.changerCapacity, 16);
    EXPECT_EQ(c.planchetCount, 12);
    EXPECT_EQ(c.measureInterval, 0);
    EXPECT_FLOAT_EQ(c.quantileAlpha, 2.326f);
    EXPECT_FLOAT_EQ(c.chemicalYield, 1);
    EXPECT_EQ(c.hvAlpha5.min, 0);     // 0 is a valid minimum and maximum for Alfa 5
    EXPECT_EQ(c.hvAlpha5.max, 0);
    EXPECT_EQ(c.hvBeta.min, 500);     // Beta's minimum must be at least 1
    EXPECT_EQ(c.hvBeta.max, 5000);
    EXPECT_EQ(c.hvSecondary.min, 0);
    EXPECT_EQ(c.adcChannels, 4096);
    EXPECT_EQ(c.windowBackColor, 0xFFFFFF);

    // Written back, the file grows to its full length and keeps its first bytes.
    ASSERT_TRUE(writeConfig(t.ctx).ok());
    const QByteArray after = fileBytes(cfgPath(t));
    EXPECT_EQ(after.size(), 4097);
    EXPECT_EQ(after.left(240), configFixture().left(240));
}

TEST(ConfigRead, BadSettingsLengthNeverReadsPastTheEnd)
{
    // Runs past the end: the settings and everything after them are empty/zero.
    QByteArray past = configFixture();
    ByteWriter(past).i16(487, 30000);
    const ParsedConfig p = parseConfig(past);
    EXPECT_EQ(p.settingsLength, 30000);
    EXPECT_TRUE(p.cfg.portSettings.isEmpty());
    EXPECT_EQ(p.cfg.changerCapacity, 0);
    EXPECT_EQ(p.cfg.standards[5].mainHv, 0);
    EXPECT_EQ(p.cfg.measureInterval, 60);   // a fixed field, still read
    EXPECT_EQ(p.problems.size(), 1);

    // Negative: nothing is taken for the text and the tail goes on right after the length.
    QByteArray neg = configFixture("");
    ByteWriter(neg).i16(487, -5);
    const ParsedConfig n = parseConfig(neg);
    EXPECT_TRUE(n.cfg.portSettings.isEmpty());
    EXPECT_EQ(n.cfg.changerCapacity, 32);
    EXPECT_EQ(n.cfg.standards[5].secondaryHv, 950);
    EXPECT_EQ(n.problems.size(), 1);

    // Writing either back stores a consistent length.
    EXPECT_EQ(ByteReader(serializeConfig(past, p.cfg)).i16(487), 0);
}

TEST(ConfigRead, SettingsThatWouldReachTheIntervalFieldAreDamage)
{
    // The tail after the settings text is 114 bytes (489 + L .. 603 + L) and must end before the
    // interval field at 4095, so 3492 is the longest text. One byte more and the last voltage of
    // record 6 shares a byte with the interval; far more and the text itself does. The interval
    // is written last, so such a file would read differently after every write-back.
    struct Case { int length; bool damaged; };
    for (const Case k : {Case{3492, false}, Case{3493, true}, Case{16384, true}}) {
        SCOPED_TRACE(k.length);
        QByteArray bytes = configFixture();
        bytes.resize(std::max<qsizetype>(bytes.size(), SettingsOffset + k.length + 114), '\0');
        ByteWriter w(bytes);
        w.i16(SettingsLengthOffset, int16_t(k.length));
        w.raw(SettingsOffset, QByteArray(k.length, 'x'));
        w.i16(MeasureIntervalOffset, 2000);   // over 1000: read as 10, so a write-back changes it

        const ParsedConfig first = parseConfig(bytes);
        const ParsedConfig again = parseConfig(serializeConfig(bytes, first.cfg));
        const int shown = int(first.cfg.portSettings.size());
        const auto listing = [shown](const AutomatConfig &c) {
            std::string out;
            for (const auto &[name, value] : listConfigFields(c, shown))
                out += (name + QLatin1Char('=') + value + QLatin1Char('\n')).toStdString();
            return out;
        };
        EXPECT_EQ(listing(again.cfg), listing(first.cfg));
        EXPECT_EQ(first.cfg.measureInterval, 10);
        if (k.damaged) {
            EXPECT_TRUE(first.cfg.portSettings.isEmpty());
            EXPECT_EQ(first.cfg.changerCapacity, 0);
            ASSERT_EQ(first.problems.size(), 1);
            EXPECT_TRUE(first.problems[0].contains(QStringLiteral("interval field")));
        } else {
            EXPECT_EQ(first.cfg.portSettings, QString(k.length, QLatin1Char('x')));
            EXPECT_TRUE(first.problems.isEmpty()) << first.problems.join(';').toStdString();
        }
    }
    EXPECT_EQ(settingsMaxLength(), 3492);
}

TEST(ConfigRead, UnreadableFileKeepsValuesAndSkipsNormalisation)
{
    TestContext t;
    ASSERT_TRUE(QDir(t.homeDir()).mkdir(QStringLiteral("AUTOMAT.CFG")));   // a folder cannot be read as a file
    t.ctx.state.cfg.changerCapacity = 0;
    t.ctx.state.cfg.adcChannels = 7;
    const ConfigResult res = readConfig(t.ctx);
    EXPECT_EQ(res.status, ConfigStatus::ReadError);
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    const auto &box = t.dialogs->shown[0];
    EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("Došlo k chybě při čtení/zápisu souboru AUTOMAT.CFG\r")));
    EXPECT_GT(box.text.size(), 56);   // the description follows the line break
    EXPECT_EQ(box.title, QStringLiteral("Chyba"));
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(t.ctx.state.cfg.adcChannels, 7);   // no normalisation, no question

    t.dialogs->shown.clear();
    EXPECT_EQ(writeConfig(t.ctx).status, ConfigStatus::WriteError);
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("Chyba"));
}

TEST(ConfigRead, LowerCaseFileNameIsFoundAndWrittenInPlace)
{
    TestContext t;
    const QString lower = t.ctx.path(QStringLiteral("automat.cfg"));
    writeBytes(lower, configFixture());
    ASSERT_TRUE(readConfig(t.ctx).ok());
    t.ctx.state.cfg.mainHv = 1234;
    ASSERT_TRUE(writeConfig(t.ctx).ok());
    EXPECT_EQ(ByteReader(fileBytes(lower)).i16(293), 1234);
    EXPECT_EQ(QDir(t.homeDir()).entryList(QDir::Files).filter(QStringLiteral("cfg"), Qt::CaseInsensitive).size(), 1);
}

TEST(ConfigRead, MissingFileFlow)
{
    const QString question = QString::fromUtf8("Soubor AUTOMAT.CFG nenalezen, chcete zadat cestu k tomuto souboru ?");
    const QString ends = QString::fromUtf8("Program ORVA-CZ bude ukončen.");
    const QString openTitle = QString::fromUtf8("Načtení souboru AUTOMAT.CFG");

    {   // No: the program ends.
        TestContext t;
        bool exited = false;
        t.ctx.services.exitProgram = [&] { exited = true; };
        t.dialogs->script = {{question, MsgResult::No, std::nullopt}};
        EXPECT_EQ(readConfig(t.ctx).status, ConfigStatus::Exit);
        EXPECT_TRUE(exited);
        ASSERT_EQ(t.dialogs->shown.size(), 2u);
        EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("Pozor"));
        EXPECT_EQ(t.dialogs->shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(t.dialogs->shown[1].text, ends);
        EXPECT_EQ(t.dialogs->shown[1].icon, MsgIcon::Information);
    }
    for (const QString &chosen : {QString(), QStringLiteral("/tmp/other.cfg")}) {   // cancelled, wrong name
        TestContext t;
        t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}, {openTitle, MsgResult::Ok, chosen}};
        EXPECT_EQ(readConfig(t.ctx).status, ConfigStatus::Exit) << chosen.toStdString();
        EXPECT_EQ(t.dialogs->texts().last(), ends);
        EXPECT_FALSE(QFile::exists(cfgPath(t)));
    }
    {   // A file named automat.cfg elsewhere: copied into the program folder and read.
        TestContext t;
        QTemporaryDir other;
        const QString source = other.filePath(QStringLiteral("automat.cfg"));
        writeBytes(source, configFixture());
        t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}, {openTitle, MsgResult::Ok, source}};
        const ConfigResult res = readConfig(t.ctx);
        ASSERT_TRUE(res.ok());
        EXPECT_EQ(res.path, source);
        EXPECT_EQ(t.ctx.state.cfg.mainHv, 1750);
        EXPECT_EQ(fileBytes(cfgPath(t)), configFixture());
        ASSERT_EQ(t.dialogs->shown.size(), 3u);
        EXPECT_EQ(t.dialogs->shown[2].text,
                  QStringLiteral("Soubor ") + source + QString::fromUtf8(" byl překopírován do ") + cfgPath(t));
        EXPECT_EQ(t.dialogs->shown[2].title, QString::fromUtf8("Oznámení"));
    }
    {   // Copy failure is reported, the chosen file is still read.
        TestContext t;
        QTemporaryDir other;
        const QString source = other.filePath(QStringLiteral("AUTOMAT.CFG"));
        writeBytes(source, configFixture());
        t.ctx.home = other.filePath(QStringLiteral("no/such/folder"));
        t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}, {openTitle, MsgResult::Ok, source}};
        EXPECT_TRUE(readConfig(t.ctx).ok());
        EXPECT_TRUE(t.dialogs->texts().contains(QStringLiteral("Soubor") + source + QString::fromUtf8(" nelze kopírovat")));
    }
    {   // Headless: no boxes.
        TestContext t;
        EXPECT_EQ(readConfig(t.ctx, ConfigOptions{false}).status, ConfigStatus::Missing);
        EXPECT_TRUE(t.dialogs->shown.empty());
    }
}

TEST(ConfigRead, UncertaintyHeadingsAndHvSet)
{
    TestContext t;
    writeBytes(cfgPath(t), configFixture());   // uncertainties 0, 0.1, 0, 0.2, 0, 0.3
    ASSERT_TRUE(readConfig(t.ctx).ok());
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodAlpha4], QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodAlpha5], QStringLiteral("KSN [Bq/l]"));
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodBeta7612], QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodTrev], QStringLiteral("KSN [Bq/m3]"));
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodPb210], QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodPo210], QStringLiteral("KSN [Bq/l]"));
    EXPECT_EQ(uncertaintyTarget(1).column, 15);
    EXPECT_EQ(uncertaintyTarget(4).column, 12);
    EXPECT_EQ(t.ctx.state.mainHvSet, 1750);
    EXPECT_EQ(t.ctx.state.guardHvSet, 850);
}

TEST(ServicePassword, ComparedAsFiveCharacterText)
{
    struct Case { const char *stored, *ini; bool ok; };
    const Case cases[] = {
        {"KOPRA", "KOPRA", true},  {"kopra", "KOPRA", false}, {"KOPR ", "KOPRA", false},
        {"ABC  ", "ABC", true},    {"ABC", "ABC", true},      {"KOPRA", "KOPRAX", false},
        {"     ", "", false},      {"     ", "   ", false},
    };
    for (const Case &k : cases) {
        TestContext t;
        t.ctx.state.cfg.servicePassword = QString::fromLatin1(k.stored);
        QFile ini(t.ctx.path(QStringLiteral("ORVA-CZ.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[service]\npassword=\"") + k.ini + "\"\n");
        ini.close();
        t.ctx.settings.load(ini.fileName());
        EXPECT_EQ(isServicePasswordOk(t.ctx), k.ok) << k.stored << " / " << k.ini;
    }
    TestContext d;   // no INI file: the default password
    d.ctx.state.cfg.servicePassword = QStringLiteral("KOPRA");
    EXPECT_TRUE(isServicePasswordOk(d.ctx));
}

// An ORVA-CZ.INI with a line the reader cannot parse (a hand edit, or bytes that are no INI file):
// what could be read is used, the reason is told, and a save keeps the file as it is.
TEST(SettingsFile, ALineThatCannotBeParsedKeepsTheFileWhole)
{
    const QByteArray files[] = {
        "[service]\npassword=ABCDE\ngarbage line\n[ports]\n1=/dev/ttyUSB0\n",
        QByteArray("\x00\x00\x02\x00\x10\x00\xf4\x01\x3c\x00", 10),   // the start of an AUTOMAT.CFG
    };
    for (const QByteArray &bytes : files) {
        TestContext t;
        const QString path = t.ctx.path(QStringLiteral("ORVA-CZ.INI"));
        writeBytes(path, bytes);
        Settings s;
        EXPECT_FALSE(s.load(path).isEmpty());
        s.setPortDevice(2, QStringLiteral("/dev/ttyS9"));
        EXPECT_FALSE(s.save().isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    TestContext t;
    writeBytes(t.ctx.path(QStringLiteral("ORVA-CZ.INI")), "[service]\npassword=ABCDE\ngarbage line\n");
    Settings s;
    s.load(t.ctx.path(QStringLiteral("ORVA-CZ.INI")));
    EXPECT_EQ(s.servicePassword(), QStringLiteral("ABCDE"));
}

// The separator as a person writes it: an unquoted "," is no list. A value that cannot be used is
// named among the problems (shown once at start-up) and forces nothing.
TEST(SettingsFile, DecimalSeparatorAsWritten)
{
    struct Case { const char *line; QChar forced; bool problem; };
    const Case cases[] = {
        {"decimalSeparator=,", u',', false},   {"decimalSeparator=\",\"", u',', false},
        {"decimalSeparator=.", u'.', false},   {"decimalSeparator= , ", u',', false},
        {"decimalSeparator=", QChar(), false}, {"decimalSeparator=:", QChar(), true},
        {"decimalSeparator=,,", QChar(), true}, {"decimalSeparator=comma", QChar(), true},
    };
    for (const Case &k : cases) {
        TestContext t;
        const QString path = t.ctx.path(QStringLiteral("ORVA-CZ.INI"));
        writeBytes(path, QByteArray("[display]\n") + k.line + "\n");
        Settings s;
        EXPECT_TRUE(s.load(path).isEmpty()) << k.line;
        EXPECT_EQ(s.forcedSeparator(), k.forced) << k.line;
        EXPECT_EQ(s.problems().size(), k.problem ? 1 : 0) << k.line;
    }
}

TEST(DefaultConfig, PassesEveryCheckUnchanged)
{
    const AutomatConfig demo = defaultDemoConfig();
    const QByteArray bytes = serializeConfig({}, demo);
    const ParsedConfig p = parseConfig(bytes);
    EXPECT_TRUE(p.problems.isEmpty());
    EXPECT_EQ(serializeConfig(bytes, p.cfg), bytes);   // checks changed nothing

    TestContext t;
    writeBytes(cfgPath(t), bytes);
    ASSERT_TRUE(readConfig(t.ctx).ok());
    EXPECT_TRUE(t.dialogs->shown.empty());   // no question: 16 planchets
    EXPECT_EQ(serializeConfig(bytes, t.ctx.state.cfg), bytes);   // normalisation changed nothing
    EXPECT_EQ(demo.portNumber, 0);
    EXPECT_EQ(demo.portSettings, QStringLiteral("9600,O,8,1"));
    EXPECT_EQ(demo.standards[0].name, QStringLiteral("Am-241 DEMO-1"));
    EXPECT_FALSE(isServicePasswordOk(t.ctx));
}
