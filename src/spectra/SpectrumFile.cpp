/*
 * Reads and writes the fixed-layout spectrum record and its tab-separated text export.
 * writeSpectrumRecord and readSpectrumRecord go field by field through ByteWriter and ByteReader
 * at the spectrumfile offsets. loadSpectrumFile checks the name and that the path is a file before
 * reading. saveSpectrumFile writes the record over the existing bytes inside patchFile, so bytes
 * outside the fields survive. spectrumRecordFromState builds a record from the state and a
 * counting's counts.
 */
#include "SpectrumFile.h"
#include "AppState.h"
#include "ByteRecord.h"
#include "Files.h"
#include "Numbers.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace orva {

namespace {

qsizetype channelOffset(int spectrum, int channel)
{
    // Spectrum k and channel index c, both 0-based, lie at 2 + (k*1024 + c)*4. The last, k 4 and c
    // 1023, is at 20478 and ends at 20482, where ImpAco begins.
    return spectrumfile::Spectra + (qsizetype(spectrum) * SpectrumChannels + channel) * 4;
}

} // namespace

void writeSpectrumRecord(const SpectrumRecord &r, QByteArray &bytes)
{
    ByteWriter w(bytes);
    w.i16(spectrumfile::Time, r.measureTime);
    for (int k = 0; k < SpectrumCount; ++k)
        for (int c = 0; c < SpectrumChannels; ++c)
            w.i32(channelOffset(k, c), r.spectra[size_t(k)][size_t(c)]);
    w.i32(spectrumfile::ImpAco, r.impAco);
    w.i32(spectrumfile::ImpVedl, r.impVedl);
    w.i32(spectrumfile::ImpHlav, r.impHlav);
    w.i16(spectrumfile::MainHv, r.mainHv);
    w.i16(spectrumfile::GuardHv, r.guardHv);
}

std::optional<SpectrumRecord> readSpectrumRecord(const QByteArray &bytes, QString *why)
{
    // A shorter array yields nullopt with both sizes in 'why'. A longer one is read from the fixed
    // offsets only.
    if (bytes.size() < spectrumfile::Size) {
        if (why)
            *why = QStringLiteral("Soubor spektra je neúplný: %1 bajtů místo %2.").arg(bytes.size()).arg(spectrumfile::Size);
        return std::nullopt;
    }
    const ByteReader r(bytes);
    SpectrumRecord out;
    out.measureTime = r.i16(spectrumfile::Time);
    for (int k = 0; k < SpectrumCount; ++k)
        for (int c = 0; c < SpectrumChannels; ++c)
            out.spectra[size_t(k)][size_t(c)] = r.i32(channelOffset(k, c));
    out.impAco = r.i32(spectrumfile::ImpAco);
    out.impVedl = r.i32(spectrumfile::ImpVedl);
    out.impHlav = r.i32(spectrumfile::ImpHlav);
    out.mainHv = r.i16(spectrumfile::MainHv);
    out.guardHv = r.i16(spectrumfile::GuardHv);
    return out;
}

SpectrumRecord spectrumRecordFromState(const AppState &s, const CountSet &counts)
{
    SpectrumRecord r;
    r.measureTime = s.measureTime;
    r.spectra = s.repeatSpectra;
    r.impAco = counts.impAco;
    r.impVedl = counts.impVedl;
    r.impHlav = counts.impHlav;
    r.mainHv = s.cfg.mainHv;
    r.guardHv = s.cfg.guardHv;
    return r;
}

QString spectrumNotFoundText() { return QStringLiteral("Soubor spektra nenalezen !"); }

SpectrumLoad loadSpectrumFile(const QString &path, SpectrumNameRule rule)
{
    SpectrumLoad out;
    // Under the Spk rule only the last three letters are tested, without the dot, so any name
    // ending in "spk" in any case passes.
    const bool named = rule == SpectrumNameRule::Any || path.endsWith(QLatin1String("SPK"), Qt::CaseInsensitive);
    // An empty path, a wrong name and a path that is not a regular file all give the same
    // not-found text.
    if (path.isEmpty() || !named || !QFileInfo(path).isFile()) {
        out.message = spectrumNotFoundText();
        return out;
    }
    QByteArray bytes;
    QString error;
    // Reading is capped at kMaxSpectrumFileBytes, and readWholeFile's error text becomes the
    // message.
    if (!readWholeFile(path, kMaxSpectrumFileBytes, bytes, &error)) {
        out.message = error;
        return out;
    }
    // The message is filled here only when the bytes are too few for a record.
    out.record = readSpectrumRecord(bytes, &out.message);
    return out;
}

bool saveSpectrumFile(const QString &path, const SpectrumRecord &record, QString *error)
{
    return patchFile(path, kMaxSpectrumFileBytes, [&record](QByteArray &bytes) { writeSpectrumRecord(record, bytes); }, error);
}

QString spectrumExportName(const QString &typed)
{
    QString name = typed;
    // Dots and path separators become underscores: "A.B/C" gives "A_B_C.DAT".
    for (QChar &ch : name)
        if (ch == u'.' || ch == u'/' || ch == u'\\' || ch == u':')
            ch = u'_';
    return name + QStringLiteral(".DAT");
}

QByteArray spectrumExportText(const QString &ownPath, const SpectrumRecord &r, int channels)
{
    QStringList lines;
    lines << QDir::toNativeSeparators(QFileInfo(ownPath).absoluteFilePath());
    lines << QStringLiteral("Cas mereni:") + printedNumber(int(r.measureTime));
    lines << QStringLiteral("VN hlavni [V]:") + printedNumber(int(r.mainHv));
    lines << QStringLiteral("VN vedlejsi [V]:") + printedNumber(int(r.guardHv));
    lines << QStringLiteral("Imp ACO:") + printedNumber(int(r.impAco));
    // "PRO" takes impHlav and "BEN" takes impVedl, not their order in the record.
    lines << QStringLiteral("Imp PRO:") + printedNumber(int(r.impHlav));
    lines << QStringLiteral("Imp BEN:") + printedNumber(int(r.impVedl));
    // The channel count is held in 0..1024; zero or less gives the header lines alone.
    const int n = qBound(0, channels, SpectrumChannels);
    for (int c = 0; c < n; ++c) {
        QString line = printedNumber(c + 1);
        for (int k = 0; k < SpectrumCount; ++k)
            line += u'\t' + printedNumber(int(r.spectra[size_t(k)][size_t(c)]));
        lines << line;
    }
    return joinLinesCp1250(lines);
}

bool writeSpectrumExport(const QString &path, const SpectrumRecord &record, int channels, QString *error)
{
    // The text's first line names the very file it is written to.
    return writeFileAtomically(path, spectrumExportText(path, record, channels), error);
}

} // namespace orva
