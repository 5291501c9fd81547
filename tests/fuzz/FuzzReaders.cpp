// Fuzz entry point: the same bytes go to every parser of the program's files (AUTOMAT.CFG,
// TISK.CFG, ORVA-CZ.INI, the data block in both modes, the text and binary result files, plateau
// and spectrum files, the simulator's scenarios). A parser must return an error for bytes it cannot use, never read past the end or
// allocate from an unchecked count. Where the format has a writer, what was read is written
// back and read again, and must give the same values; a difference ends the process like a
// sanitizer finding does.
//
// Without libFuzzer it is a plain program over files and folders (the seed corpus):
//   fuzz_readers [--mutations N] [--seed S] FILE|FOLDER...
// runs every file, then N mutants of each made with a fixed-seed generator, so the test suite
// runs the same inputs every time.
#include "BetaResultFiles.h"
#include "ConfigFile.h"
#include "DataBlock.h"
#include "PlateauFile.h"
#include "ResultFiles.h"
#include "ResultText.h"
#include "SampleTable.h"
#include "Scenario.h"
#include "Settings.h"
#include "SideFiles.h"
#include "SpectrumFile.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

QByteArray current;   // the input being run, for the report of a finding

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "fuzz_readers: %s (input of %lld bytes, first bytes %s)\n", what,
                 static_cast<long long>(current.size()), current.left(32).toHex(' ').constData());
    std::abort();
}

QStringList cells(const orva::SampleTable &t)
{
    QStringList out{QStringLiteral("%1x%2").arg(t.rowCount()).arg(t.columnCount())};
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            out << t.text(r, c);
    return out;
}

// The configuration with the read checks applied is written over the same bytes and read again.
void configRoundTrip(const QByteArray &bytes)
{
    const orva::ParsedConfig first = orva::parseConfig(bytes);
    const QByteArray written = orva::serializeConfig(bytes, first.cfg);
    const orva::ParsedConfig again = orva::parseConfig(written);
    const int shownLength = int(first.cfg.portSettings.size());
    if (orva::listConfigFields(first.cfg, shownLength) != orva::listConfigFields(again.cfg, shownLength))
        finding("AUTOMAT.CFG written back reads differently");
}

void dataBlock(const QByteArray &bytes)
{
    for (const bool mode1024 : {false, true}) {
        QString why;
        (void)orva::decodeBlock(bytes, mode1024, &why);
    }
}

// Every window's reader; the text file and the .ABM file are written back and read again.
void resultFiles(const QByteArray &bytes)
{
    for (const int method : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14}) {
        orva::SampleTable table;
        table.resize(3, 21);
        const orva::TableRead read = orva::readResultBytes(method, bytes, table);
        if (!read.ok())
            continue;
        const bool text = orva::resultTextCount(bytes).has_value();
        if (text) {
            const QByteArray written = orva::encodeResultText(table, method, read.startPlanchet, read.stamp);
            orva::SampleTable back;
            const orva::TableRead again = orva::decodeResultText(written, back, method);
            if (!again.ok() || !again.warning.isEmpty())
                finding("a result text file written back is not read whole");
            if (cells(back) != cells(table) || again.startPlanchet != read.startPlanchet || again.stamp != read.stamp)
                finding("a result text file written back reads differently");
        } else if (method == 8) {
            QByteArray written;
            orva::writeAbmFields(written, table, read.startPlanchet, read.stamp);
            orva::SampleTable back;
            back.resize(3, 21);
            if (!orva::readAbmFile(written, back).ok())
                finding("an .ABM file written back cannot be read");
        }
    }
}

// Bit for bit: a float read from a file may be a NaN, which equals nothing.
template <typename T>
bool sameBits(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A plateau file's record written into a blank file reads as the same values.
void plateauFile(const QByteArray &bytes)
{
    const std::optional<orva::PlateauRecord> first = orva::readPlateauRecord(bytes);
    if (!first)
        return;
    QByteArray written(orva::PlateauFileSize, '\0');
    orva::writePlateauRecord(written, *first);
    const std::optional<orva::PlateauRecord> again = orva::readPlateauRecord(written);
    if (!again)
        finding("a plateau file written back cannot be read");
    if (again->detector != first->detector || again->record != first->record || !sameBits(again->points, first->points)
        || again->mainHv != first->mainHv || again->measureTime != first->measureTime || again->guardHv != first->guardHv
        || again->stamp != first->stamp || again->method != first->method)
        finding("a plateau file written back reads differently");
}

// A spectrum file's record written into a blank file reads as the same values.
void spectrumFile(const QByteArray &bytes)
{
    const std::optional<orva::SpectrumRecord> first = orva::readSpectrumRecord(bytes);
    if (!first)
        return;
    QByteArray written(orva::SpectrumFileSize, '\0');
    orva::writeSpectrumRecord(*first, written);
    const std::optional<orva::SpectrumRecord> again = orva::readSpectrumRecord(written);
    if (!again)
        finding("a spectrum file written back cannot be read");
    if (again->measureTime != first->measureTime || again->spectra != first->spectra || again->impAco != first->impAco
        || again->impVedl != first->impVedl || again->impHlav != first->impHlav || again->mainHv != first->mainHv
        || again->guardHv != first->guardHv)
        finding("a spectrum file written back reads differently");
}

// ORVA-CZ.INI goes through a file (the reader takes a path): read, saved over itself, read again.
// Each input gets a name of its own, so that nothing read before is taken from a cache.
void iniFile(const QByteArray &bytes)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static long serial = 0;
    if (!dir) {
        // In memory where there is such a folder: every save of the settings is flushed to disk.
        const QString shm = QStringLiteral("/dev/shm");
        dir = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
            ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/fuzz_readers-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            finding("no temporary folder for ORVA-CZ.INI");
    }
    const QString path = dir->filePath(QStringLiteral("ini-%1.INI").arg(++serial));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            finding("cannot write the ORVA-CZ.INI input");
    }
    orva::Settings first;
    if (!first.load(path).isEmpty()) {
        QFile::remove(path);
        return;
    }
    if (!first.save().isEmpty())
        finding("ORVA-CZ.INI read but not written back");
    orva::Settings again;
    if (!again.load(path).isEmpty())
        finding("ORVA-CZ.INI written back cannot be read");
    if (again.servicePassword() != first.servicePassword() || again.decimalSeparator() != first.decimalSeparator()
        || again.ports() != first.ports())
        finding("ORVA-CZ.INI written back reads differently");
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    current = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray &bytes = current;
    configRoundTrip(bytes);
    (void)orva::parsePrintMargins(bytes);
    dataBlock(bytes);
    resultFiles(bytes);
    plateauFile(bytes);
    spectrumFile(bytes);
    iniFile(bytes);
    QString error;
    (void)orva::sim::Scenario::parse(QString::fromUtf8(bytes), &error);
    return 0;
}

#ifndef ORVA_LIBFUZZER
namespace {

int run(const QByteArray &b)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

// One to four edits of the kinds that break parsers: a byte changed, the end cut off, a byte
// inserted or removed, a count at the start changed.
QByteArray mutant(QByteArray b, std::mt19937 &rng)
{
    auto below = [&rng](qsizetype n) { return qsizetype(rng() % uint32_t(std::max<qsizetype>(n, 1))); };
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 5) {
        case 0: if (!b.isEmpty()) b[below(b.size())] = char(rng()); break;
        case 1: b.truncate(below(b.size() + 1)); break;
        case 2: b.insert(below(b.size() + 1), char(rng())); break;
        case 3: if (!b.isEmpty()) b.remove(below(b.size()), 1); break;
        default: if (b.size() >= 2) b[below(2)] = char(rng()); break;
        }
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    long mutations = 0;
    uint32_t seed = 1;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else {
            const QString path = QString::fromLocal8Bit(arg);
            if (QFileInfo(path).isDir()) {
                for (const QFileInfo &f : QDir(path).entryInfoList(QDir::Files, QDir::Name))
                    files << f.filePath();
            } else {
                files << path;
            }
        }
    }
    if (files.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 1;
        return run(in.readAll());
    }
    std::mt19937 rng(seed);
    long runs = 0;
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray seedBytes = f.readAll();
        run(seedBytes);
        for (long m = 0; m < mutations; ++m)
            run(mutant(seedBytes, rng));
        runs += 1 + mutations;
    }
    std::printf("%lld inputs from %lld files, no finding\n", static_cast<long long>(runs),
                static_cast<long long>(files.size()));
    return 0;
}
#endif
