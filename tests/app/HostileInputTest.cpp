// What a hostile or careless caller can hand the program: paths that are no regular files or far
// larger than their format, command values outside the command table, bytes a terminal would
// take for controls.
#include "ByteRecord.h"
#include "CliRun.h"
#include "ConfigFile.h"
#include "ConfigLayout.h"
#include "DefaultConfig.h"
#include "Fakes.h"
#include "Files.h"
#include "PtySim.h"
#include "ResultFiles.h"
#include "SideFiles.h"
#include "TextCodec.h"
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orva;
using namespace orva::test;

namespace {

enum class Hostile { Folder, Pipe, EndlessDevice, Oversize };

const char *hostileName(Hostile h)
{
    switch (h) {
    case Hostile::Folder: return "folder";
    case Hostile::Pipe: return "pipe";
    case Hostile::EndlessDevice: return "/dev/zero";
    case Hostile::Oversize: return "oversize";
    }
    return "";
}

// Puts the hostile thing at path; an oversize file is sparse, so it costs no disk.
void plant(Hostile h, const QString &path, qint64 bound)
{
    switch (h) {
    case Hostile::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
    case Hostile::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    case Hostile::EndlessDevice: ASSERT_TRUE(QFile::link("/dev/zero", path)); break;
    case Hostile::Oversize: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(bound + 1));
        break;
    }
    }
}

struct Reader {
    const char *file;   // in the program folder
    qint64 bound;
    // Reads it as the program does; returns what the program said.
    std::function<QString(TestContext &)> read;
};

} // namespace

// Each reader refuses a folder, a pipe (which would block for ever), an endless device and a file
// larger than its format holds, at once and with a message naming the file; none hangs or reads
// on until memory runs out.
TEST(HostileFiles, EveryReaderRefusesWhatItCannotHold)
{
    const Reader readers[] = {
        {"AUTOMAT.CFG", configMaximumSize(),
         [](TestContext &tc) {
             const ConfigResult r = readConfig(tc.ctx, ConfigOptions{false});
             return r.status == ConfigStatus::ReadError ? r.message : QString();
         }},
        {"TISK.CFG", PrintMarginsMaxSize, [](TestContext &tc) { return ReadPrintMargins(tc.ctx.home).error; }},
        {"ORVA-CZ.INI", Settings::MaxFileSize,
         [](TestContext &tc) { return tc.ctx.settings.load(tc.ctx.path("ORVA-CZ.INI")); }},
        {"S.BET", kMaxResultFileBytes,
         [](TestContext &tc) {
             SampleTable t;
             LoadTable(tc.ctx, MethodBeta7612, t, tc.ctx.path("S.BET"));
             return tc.dialogs->texts().join(u'|');
         }},
    };
    for (const Hostile h : {Hostile::Folder, Hostile::Pipe, Hostile::EndlessDevice, Hostile::Oversize}) {
        for (const Reader &r : readers) {
            SCOPED_TRACE(std::string(r.file) + " as " + hostileName(h));
            TestContext tc;
            plant(h, tc.ctx.path(QString::fromLatin1(r.file)), r.bound);
            const QString said = r.read(tc);
            EXPECT_TRUE(said.contains(QString::fromLatin1(r.file))) << said.toStdString();
            EXPECT_TRUE(said.contains(h == Hostile::Oversize ? "nejvýše" : "není soubor")) << said.toStdString();
        }
    }
}

// The bound of AUTOMAT.CFG is what its layout can hold: the longest settings text (32767 bytes)
// moves the tail to its farthest; such a file is read, one byte more is not.
TEST(HostileFiles, ConfigBoundIsTheLongestFileTheLayoutDescribes)
{
    TestContext tc;
    // The writer never stores more settings than fit before the interval field.
    AutomatConfig cfg = defaultDemoConfig();
    cfg.portSettings = QString(32767, u'9');
    EXPECT_EQ(serializeConfig({}, cfg).size(), ConfigMinimumSize);

    // The largest length field moves the tail furthest: such a file is read (as damaged: the tail
    // reads as zero, so the planchet-count question is due), one byte more is refused unread.
    QByteArray longest = serializeConfig({}, defaultDemoConfig());
    longest.resize(configMaximumSize(), '9');
    ByteWriter(longest).i16(SettingsLengthOffset, 32767);
    EXPECT_EQ(configMaximumSize(), SettingsOffset + 32767 + 114);
    ASSERT_TRUE(writeFileAtomically(tc.ctx.path("AUTOMAT.CFG"), longest));
    EXPECT_EQ(readConfig(tc.ctx, ConfigOptions{false}).status, ConfigStatus::NeedsChangerCapacity);
    ASSERT_TRUE(writeFileAtomically(tc.ctx.path("AUTOMAT.CFG"), longest + 'x'));
    EXPECT_EQ(readConfig(tc.ctx, ConfigOptions{false}).status, ConfigStatus::ReadError);
}

// The headless readers answer an endless input with exit status and message, at once.
TEST(HostileFiles, HeadlessCommandsRefuseAnEndlessInput)
{
    QTemporaryDir home;
    ASSERT_EQ(orvaCz({"init-home", home.path()}).code, 0);
    const CliRun evaluate = orvaCz({"evaluate", "/dev/zero", "--method", "5", "--home", home.path()});
    EXPECT_EQ(evaluate.code, 1);
    EXPECT_TRUE(evaluate.err.contains("/dev/zero")) << evaluate.err.toStdString();
    const CliRun decode = orvaCz({"decode-block", "/dev/zero", "--home", home.path()});
    EXPECT_EQ(decode.code, 2);
    EXPECT_TRUE(decode.err.contains("není soubor")) << decode.err.toStdString();
}

// show-config prints no terminal controls: the bytes code page 1250 leaves undefined (they decode
// to C1 controls) are escaped like the C0 ones; a message on stderr breaks its lines with LF
// alone (a CR would make its second half overwrite the first on a terminal).
TEST(HostileFiles, ShowConfigAndMessagesSendNoTerminalControls)
{
    QTemporaryDir home;
    ASSERT_EQ(orvaCz({"init-home", home.path()}).code, 0);
    QByteArray cfg;
    ASSERT_TRUE(readWholeFile(home.filePath("AUTOMAT.CFG"), kTestFileLimit, cfg));
    cfg.replace(339, 5, QByteArray("\x81\x83\x88\x90\x98", 5));   // SpareText339, five bytes
    ASSERT_TRUE(writeFileAtomically(home.filePath("AUTOMAT.CFG"), cfg));
    const CliRun shown = orvaCz({"show-config", "--home", home.path()});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.lines().contains("SpareText339=\\x81\\x83\\x88\\x90\\x98")) << shown.out.toStdString();
    for (const QChar ch : QString::fromUtf8(shown.out))
        EXPECT_FALSE((ch.unicode() < 0x20 && ch != u'\n') || (ch.unicode() >= 0x7f && ch.unicode() <= 0x9f))
            << "control U+" << std::hex << int(ch.unicode());

    // An AUTOMAT.CFG that cannot be read: the message has two lines.
    QDir(home.path()).remove("AUTOMAT.CFG");
    QDir(home.path()).mkdir("AUTOMAT.CFG");
    const CliRun refused = orvaCz({"show-config", "--home", home.path()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_GE(refused.err.count(u'\n'), 2) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(u'\r'));
}

// "orva-cz command" against the simulator: codes outside the command table and values outside a
// code's range are refused with status 2 before anything goes out (the automaton hears nothing);
// a command that failed ends with status 3, one that worked with 0.
TEST(HostileFiles, CommandRefusesOutOfRangeAndReportsFailure)
{
    PtySim sim;
    // The detector of the folder's AUTOMAT.CFG (2), so that an open lid answers 5, 2 + 4.
    ASSERT_TRUE(sim.start("channels 256\ndetector 2\nlatency 0.001\n", {"--speed", "50"}));
    QTemporaryDir home;
    ASSERT_EQ(orvaCz({"init-home", home.path(), "--port", "1"}).code, 0);
    ASSERT_EQ(orvaCz({"map-port", "--home", home.path(), "1", sim.path}).code, 0);
    auto command = [&](const QStringList &args) { return orvaCz(QStringList{"command", "--home", home.path()} + args); };

    const QStringList refused[] = {
        {"0"}, {"-1"}, {"25"}, {"54"}, {"99"}, {"112"},        // not in the command table
        {"3", "300", "0"}, {"3", "0", "-1"},                   // P1, P2 are bytes
        {"1", "19", "137"},                                    // 5001 V on the proportional detector
        {"4", "5", "221"}, {"2", "5", "221"},                  // 1501 V: scintillation, guard
        {"3", "0", "0"}, {"3", "63", "255"},                   // 0 s, 16383 s
        {"9", "33"}, {"9", "1", "1"},                          // planchet 33 of 32; P2 on a move
        {"7", "1"}, {"8", "0", "2"},                           // values on codes that take none
        {"--time", "0", "5"}, {"--time", "20000", "5"},
    };
    for (const QStringList &args : refused) {
        const CliRun r = command(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
    const QString heard = sim.control("transcript").join(u'\n').trimmed();
    EXPECT_TRUE(heard.isEmpty()) << heard.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("KOMAUTO.KOM")));

    const CliRun set = command({"3", "2", "88"});
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_TRUE(set.lines().contains(QString::fromUtf8("Status=Čas nastaven."))) << set.out.toStdString();

    sim.control("fault answer 3 2");   // every set-time frame answered wrongly: the engine gives up
    const CliRun failed = command({"3", "2", "88"});
    EXPECT_EQ(failed.code, 3) << failed.err.toStdString();
    sim.control("clear");
    sim.control("fault lid-open x1");
    const CliRun lid = command({"--time", "1", "5"});
    EXPECT_EQ(lid.code, 3) << lid.err.toStdString();
    EXPECT_TRUE(lid.lines().contains("RunState=2")) << lid.out.toStdString();
}
