/*
 * Reads, checks and writes AUTOMAT.CFG, a fixed-layout binary file described by configFields().
 * parseConfig walks the field table with a ByteReader, serializeConfig patches the old bytes with
 * a ByteWriter along the same table, and listConfigFields turns each field into printable text.
 * Fields after the variable-length settings text are shifted by its length, so the length field
 * has to come before them in table order. readConfig finds the file, asking the operator for one
 * when interactive, parses it into ctx.state.cfg and runs normalizeConfig. writeConfig applies the
 * voltage rule, writes through the journal and normalizes again.
 */
#include "ConfigFile.h"
#include "ByteRecord.h"
#include "ConfigJournal.h"
#include "ConfigLayout.h"
#include "Files.h"
#include "Numbers.h"
#include "TextCodec.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace orva {
namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

// A flag on disk: -1 set, 0 not.
int16_t storedFlag(bool v) { return v ? -1 : 0; }

void checkQuantile(float &q)
{
    // A quantile outside 1..2.5 becomes 2.326, e.g. 3.0 or 0 is replaced and 1.645 stays.
    if (!(q >= 1.0f && q <= 2.5f))   // NaN too
        q = 2.326f;
}

// Control characters as \xNN so a listing stays one line per field and sends no terminal
// controls; padding blanks dropped. The bytes code page 1250 leaves undefined (0x81, 0x83, 0x88,
// 0x90, 0x98) decode to the C1 controls U+0080..U+009F and are escaped with their byte value.
QString printable(const QString &text)
{
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // The backslash is escaped as well, so a literal backslash (\x5c) cannot be mistaken for
        // an escape; a tab becomes \x09.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || ch == u'\\')
            out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    // Only trailing blanks are chopped; escaped characters never end in a blank.
    while (out.endsWith(u' '))
        out.chop(1);
    return out;
}

// The result is exactly width bytes, padded with blanks or cut, so the fields that follow keep
// their offsets; e.g. 3 bytes into width 5 gets 2 blanks appended.
QByteArray rawField(const QByteArray &bytes, int width)
{
    QByteArray b = bytes.left(width);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}

// A read without questions (the headless commands) reports through its result alone.
void showIoError(AppContext &ctx, ConfigResult &res, const QString &error, bool interactive = true)
{
    // The message is the I/O error text, a carriage return, then the detailed error.
    res.message = u8(cfgtext::ioError) + QLatin1Char('\r') + error;
    if (interactive) {
        ctx.dialogs->closeSplash();
        ctx.dialogs->message(res.message, QStringLiteral("Chyba"), MsgIcon::Warning);
    }
}

// Tells the operator, asks the services to exit and returns Exit so the caller stops reading.
ConfigResult endProgram(AppContext &ctx)
{
    ConfigResult res;
    res.status = ConfigStatus::Exit;
    res.message = u8(cfgtext::programEnds);
    ctx.dialogs->message(res.message, QStringLiteral("ORVA-CZ"), MsgIcon::Information);
    ctx.services.exitProgram();
    return res;
}

} // namespace

ParsedConfig parseConfig(const QByteArray &bytes)
{
    ParsedConfig p;
    ByteReader r(bytes);
    // The settings length that shifts the afterSettings fields; it stays 0 until the length field
    // is read and is reset to 0 when that length is rejected.
    int L = 0;
    bool tailMissing = false;
    for (const ConfigField &f : configFields()) {
        void *v = f.ref ? f.ref(p.cfg) : nullptr;
        const qsizetype off = f.offset + (f.afterSettings ? L : 0);
        if (f.afterSettings && tailMissing)
            continue;   // stays zero
        switch (f.type) {
        case FieldType::I16: *static_cast<int16_t *>(v) = r.i16(off); break;
        case FieldType::Flag: *static_cast<bool *>(v) = r.i16(off) == -1; break;
        case FieldType::FlagNonZero: *static_cast<bool *>(v) = r.i16(off) != 0; break;
        case FieldType::I32: *static_cast<int32_t *>(v) = r.i32(off); break;
        case FieldType::F32: *static_cast<float *>(v) = r.f32(off); break;
        case FieldType::Text: *static_cast<QString *>(v) = r.text(off, f.width); break;
        case FieldType::Raw: *static_cast<QByteArray *>(v) = r.raw(off, f.width); break;
        case FieldType::SettingsLength:
            // The raw stored length is kept for the listing even when L is reset below.
            p.settingsLength = r.i16(off);
            L = p.settingsLength;
            if (L < 0) {
                p.problems << QStringLiteral("settings length %1 is negative; read as an empty text").arg(L);
                L = 0;
            } else if (L > settingsMaxLength()) {
                p.problems << QStringLiteral("settings length %1 would reach the interval field at offset %2; "
                                             "settings and later fields read as empty")
                                  .arg(L).arg(MeasureIntervalOffset);
                L = 0;
                tailMissing = true;
            } else if (L > 0 && SettingsOffset + L > bytes.size()) {
                p.problems << QStringLiteral("settings length %1 runs past the end of the file (%2 bytes); "
                                             "settings and later fields read as empty")
                                  .arg(L).arg(bytes.size());
                L = 0;
                tailMissing = true;
            }
            break;
        case FieldType::Settings:
            *static_cast<QString *>(v) = tailMissing ? QString() : r.text(SettingsOffset, L);
            break;
        }
    }
    p.shortFile = bytes.size() < ConfigMinimumSize;
    if (p.shortFile)
        p.problems << QStringLiteral("file is %1 bytes, shorter than %2; missing fields read as 0")
                          .arg(bytes.size()).arg(ConfigMinimumSize);
    // The read checks run on every parse, even after problems were recorded.
    applyReadChecks(p.cfg);
    return p;
}

// Each out-of-range value read from the file is replaced by a fixed fallback, e.g. a planchet
// count of 0 becomes 10 and a measure interval of 1500 becomes 10.
void applyReadChecks(AutomatConfig &c)
{
    if (c.planchetCount < 1)
        c.planchetCount = 10;
    if (c.measureInterval > 1000)
        c.measureInterval = 10;
    if (c.hvSettleTime > 1000)
        c.hvSettleTime = 10;
    if (!(c.chemicalYield > 0))   // a NaN yield would poison every result
        c.chemicalYield = 1;
    checkQuantile(c.quantileBeta);
    checkQuantile(c.quantileAlpha);

    // Scintillation "Alfa 4".
    if (c.hvAlpha4.min < 0 || c.hvAlpha4.min > 1000)
        c.hvAlpha4.min = 0;
    if (c.hvAlpha4.max < 0 || c.hvAlpha4.max > 1500)
        c.hvAlpha4.max = 0;
    if (c.hvAlpha4.max < c.hvAlpha4.min)
        c.hvAlpha4 = {0, 1000};
    // Proportional "Alfa 5" and "Beta" (Beta's minimum must be at least 1).
    auto proportional = [](HvLimit &l, int16_t lowest) {
        if (l.min < lowest)
            l.min = 500;
        else if (l.min > 5000)
            l.min = 5000;
        if (l.max < 0 || l.max > 5000)
            l.max = 5000;
        if (l.max < l.min)
            l = {500, 5000};
    };
    proportional(c.hvAlpha5, 0);
    proportional(c.hvBeta, 1);
    // Secondary.
    if (c.hvSecondary.min < 0)
        c.hvSecondary.min = 300;
    else if (c.hvSecondary.min > 1500)
        c.hvSecondary.min = 1500;
    if (c.hvSecondary.max < 0 || c.hvSecondary.max > 1500)
        c.hvSecondary.max = 1500;
    if (c.hvSecondary.max < c.hvSecondary.min)
        c.hvSecondary = {300, 1500};

    // A count below 1 becomes 0 and one above 9999 is capped.
    if (c.upsMinutes < 1)
        c.upsMinutes = 0;
    else if (c.upsMinutes > 9999)
        c.upsMinutes = 9999;
    if (c.pb210Efficiency > 1000)
        c.pb210Efficiency = 0;
    if (c.serviceMeasureTime < 1)
        c.serviceMeasureTime = 1;
    // A colour below 1 falls back to White.
    if (c.windowBackColor < 1)
        c.windowBackColor = White;
}

void applyWriteVoltageRule(AutomatConfig &c)
{
    // In standards 0..4, a main voltage outside 0..4500 or a secondary voltage outside 0..1500 is
    // stored as 0.
    for (int i = 0; i < 5; ++i) {
        StandardRecord &s = c.standards[size_t(i)];
        if (s.mainHv < 0 || s.mainHv > 4500)
            s.mainHv = 0;
        if (s.secondaryHv < 0 || s.secondaryHv > 1500)
            s.secondaryHv = 0;
    }
}

QByteArray serializeConfig(const QByteArray &oldBytes, const AutomatConfig &cfg)
{
    // A copy, because a field's ref needs a non-const config.
    AutomatConfig c = cfg;
    QByteArray out = oldBytes;
    ByteWriter w(out);
    ByteReader old(oldBytes);
    // L is the byte count of the encoded text, so the shifted offsets match what is actually
    // written.
    const QByteArray settings = toCp1250(c.portSettings).left(settingsMaxLength());
    const int L = int(settings.size());
    for (const ConfigField &f : configFields()) {
        void *v = f.ref ? f.ref(c) : nullptr;
        const qsizetype off = f.offset + (f.afterSettings ? L : 0);
        switch (f.type) {
        case FieldType::I16: w.i16(off, *static_cast<int16_t *>(v)); break;
        case FieldType::Flag:
        case FieldType::FlagNonZero: w.i16(off, storedFlag(*static_cast<bool *>(v))); break;
        case FieldType::I32: w.i32(off, *static_cast<int32_t *>(v)); break;
        case FieldType::F32: w.f32(off, *static_cast<float *>(v)); break;
        case FieldType::Text: {
            const QString &text = *static_cast<QString *>(v);
            // Unchanged text keeps its exact bytes, even ones the code page has no character for.
            if (!(old.has(off, f.width) && old.text(off, f.width) == text))
                w.text(off, f.width, text);
            break;
        }
        case FieldType::Raw: w.raw(off, rawField(*static_cast<QByteArray *>(v), f.width)); break;
        // The length field is written from the encoded text, not from the length the file had
        // before.
        case FieldType::SettingsLength: w.i16(off, int16_t(L)); break;
        case FieldType::Settings: w.raw(off, settings); break;
        }
    }
    return out;
}

std::vector<std::pair<QString, QString>> listConfigFields(const AutomatConfig &cfg, int settingsLength)
{
    // A copy, because a field's ref needs a non-const config; settingsLength is the raw value from
    // the file, passed in.
    AutomatConfig c = cfg;
    std::vector<std::pair<QString, QString>> out;
    for (const ConfigField &f : configFields()) {
        void *v = f.ref ? f.ref(c) : nullptr;
        QString value;
        switch (f.type) {
        case FieldType::I16: value = QString::number(*static_cast<int16_t *>(v)); break;
        case FieldType::Flag:
        case FieldType::FlagNonZero: value = QString::number(storedFlag(*static_cast<bool *>(v))); break;
        case FieldType::I32: value = QString::number(*static_cast<int32_t *>(v)); break;
        case FieldType::F32: value = shortestText(*static_cast<float *>(v)); break;
        case FieldType::Text:
            // The password is never shown, not even its length.
            value = f.name == QLatin1String("ServicePassword") ? QStringLiteral("*****")
                                                                : printable(*static_cast<QString *>(v));
            break;
        // Raw bytes are decoded from code page 1250 before escaping.
        case FieldType::Raw: value = printable(fromCp1250(*static_cast<QByteArray *>(v))); break;
        case FieldType::SettingsLength: value = QString::number(settingsLength); break;
        case FieldType::Settings: value = printable(*static_cast<QString *>(v)); break;
        }
        out.emplace_back(f.name, value);
    }
    return out;
}

QString findFileNoCase(const QString &folder, const QString &name)
{
    QDir dir(folder);
    // The exact name is tried first; otherwise the first case-insensitive match in the directory
    // listing wins.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return {};
}

QString findConfigFile(const QString &folder)
{
    return findFileNoCase(folder, QLatin1String(ConfigFileName));
}

bool CopyFileTo(AppContext &ctx, const QString &source, const QString &target)
{
    QByteArray bytes, old;
    std::optional<QByteArray> before;
    // An existing target is read first so the journal gets its old bytes; if it cannot be read,
    // before stays empty.
    if (QFileInfo::exists(target) && readWholeFile(target, configMaximumSize(), old))
        before = old;
    // The copy counts as done only when the source was read and the journal reports the write.
    const bool ok = readWholeFile(source, configMaximumSize(), bytes) && writeConfigBytes(ctx, target, before, bytes).written;
    if (ok)
        ctx.dialogs->message(QStringLiteral("Soubor ") + source + u8(" byl překopírován do ") + target,
                             u8("Oznámení"), MsgIcon::Information);
    else
        ctx.dialogs->message(QStringLiteral("Soubor") + source + u8(" nelze kopírovat"), QStringLiteral("Chyba"),
                             MsgIcon::Error);
    return ok;
}

ConfigResult readConfig(AppContext &ctx, const ConfigOptions &options)
{
    ConfigResult res;
    QString path = findConfigFile(ctx.home);
    if (path.isEmpty()) {
        // Without questions, a missing file is reported in the result and no dialog is shown.
        if (!options.interactive) {
            res.status = ConfigStatus::Missing;
            res.message = QStringLiteral("%1 not found in %2").arg(QLatin1String(ConfigFileName), ctx.home);
            return res;
        }
        ctx.dialogs->closeSplash();
        if (ctx.dialogs->message(u8(cfgtext::notFound), QStringLiteral("Pozor"), MsgIcon::Question,
                                 MsgButtons::YesNo) != MsgResult::Yes)
            return endProgram(ctx);
        const QString chosen = ctx.dialogs->openFile(u8(cfgtext::openTitle), ctx.home, u8(cfgtext::openFilter), 1, QString());
        // The chosen file's name must end in the config file name, ignoring case; otherwise the
        // program ends.
        if (chosen.isEmpty() || chosen.right(11).toUpper() != QLatin1String(ConfigFileName))
            return endProgram(ctx);
        // The result of the copy is ignored, and reading goes on from the chosen file.
        CopyFileTo(ctx, chosen, ctx.path(QLatin1String(ConfigFileName)));
        path = chosen;
    }
    res.path = path;

    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, configMaximumSize(), bytes, &error)) {
        res.status = ConfigStatus::ReadError;
        showIoError(ctx, res, error, options.interactive);
        return res;
    }
    ParsedConfig parsed = parseConfig(bytes);
    res.problems = parsed.problems;
    res.settingsLength = parsed.settingsLength;
    // The whole config is replaced; the main and guard voltages taken from it become the values
    // currently set.
    ctx.state.cfg = parsed.cfg;
    ctx.state.mainHvSet = ctx.state.cfg.mainHv;
    ctx.state.guardHvSet = ctx.state.cfg.guardHv;
    for (int n = 1; n <= 6; ++n)
        setUncertaintyHeading(ctx, n);

    // normalizeConfig fails only without questions and with a capacity other than 16 or 32; the
    // parsed config stays loaded.
    if (!normalizeConfig(ctx, options)) {
        res.status = ConfigStatus::NeedsChangerCapacity;
        res.message = QStringLiteral("ChangerCapacity %1 is neither 16 nor 32").arg(ctx.state.cfg.changerCapacity);
    }
    return res;
}

ConfigResult writeConfig(AppContext &ctx)
{
    ConfigResult res;
    QString path = findConfigFile(ctx.home);
    // Without an existing file, a new one is written in the home folder.
    if (path.isEmpty())
        path = ctx.path(QLatin1String(ConfigFileName));
    res.path = path;
    // The rule changes ctx.state.cfg itself, so the in-memory values match what is written.
    applyWriteVoltageRule(ctx.state.cfg);
    // The old bytes are patched: bytes the format never writes keep their values.
    std::optional<QByteArray> before;
    QString error;
    bool ok = true;
    if (QFileInfo::exists(path)) {
        QByteArray old;
        // If the old file cannot be read, nothing is written.
        ok = readWholeFile(path, configMaximumSize(), old, &error);
        before = std::move(old);
    }
    if (ok) {
        const journal::WriteOutcome written = writeConfigBytes(ctx, path, before, serializeConfig(before.value_or(QByteArray()), ctx.state.cfg));
        ok = written.written;
        error = written.error;
    }
    if (!ok) {
        res.status = ConfigStatus::WriteError;
        showIoError(ctx, res, error);
        return res;
    }
    // Normalization runs only after a successful write.
    normalizeConfig(ctx);
    return res;
}

ConfigResult ConfigFile(AppContext &ctx, int mode)
{
    // Mode 1 writes; any other mode reads.
    return mode == 1 ? writeConfig(ctx) : readConfig(ctx);
}

bool normalizeConfig(AppContext &ctx, const ConfigOptions &options)
{
    AutomatConfig &c = ctx.state.cfg;
    const auto capacityOk = [&c] { return c.changerCapacity == 16 || c.changerCapacity == 32; };
    // Without questions, a bad capacity returns false before anything is changed.
    if (!capacityOk() && !options.interactive)
        return false;
    // The loop repeats until 16 or 32 is entered; a cancelled box yields 0, shows the error and
    // asks again.
    while (!capacityOk()) {
        ctx.dialogs->closeSplash();
        const std::optional<QString> answer =
            ctx.dialogs->inputBox(u8(cfgtext::capacityPrompt), u8(cfgtext::capacityTitle), QStringLiteral("16"));
        bool ok = false;
        const int value = answer ? answer->trimmed().toInt(&ok) : 0;
        if (ok && (value == 16 || value == 32))
            c.changerCapacity = int16_t(value);
        else
            ctx.dialogs->message(u8(cfgtext::capacityWrong), QStringLiteral("Chyba"), MsgIcon::Error);
    }

    // 256 channels, or the 1024-channel mode (stored 1024 or 4096).
    if (c.adcChannels != 256)
        c.adcChannels = (c.adcChannels == 1024 || c.adcChannels == 4096) ? 1024 : 4096;

    if (c.secondaryTestTime > 60)
        c.secondaryTestTime = 60;
    if (c.portNumber < 1)
        c.portNumber = 0;
    // E.g. 40 planchets with capacity 32 become 32, and 0 becomes the capacity.
    if (c.planchetCount < 1 || c.planchetCount > c.changerCapacity)
        c.planchetCount = c.changerCapacity;

    for (DiscriminatorWindow &w : c.windows) {
        // E.g. {0, 0}: the lower becomes 1, the upper is raised to 1, and since it is still at
        // most 1 the window becomes {1, 1024}.
        if (w.lower < 1)
            w.lower = 1;
        if (w.upper < w.lower)
            w.upper = w.lower;
        if (w.upper <= 1 || w.upper > 1024)
            w = {1, 1024};
    }

    ctx.services.updateDetectorCaption();
    return true;
}

UncertaintyTarget uncertaintyTarget(int n)
{
    // Any n outside 1..5 maps to the Po210 target; only target 4 is per cubic metre.
    switch (n) {
    case 1: return {MethodAlpha4, 15, false};
    case 2: return {MethodAlpha5, 14, false};
    case 3: return {MethodBeta7612, 14, false};
    case 4: return {MethodTrev, 12, true};
    case 5: return {MethodPb210, 14, false};
    default: return {MethodPo210, 14, false};
    }
}

QString uncertaintyHeadingText(int n, float value)
{
    const bool m3 = uncertaintyTarget(n).perCubicMetre;
    // A zero value selects the NMP heading and any other the KSN heading, with the unit taken from
    // the target.
    if (value == 0)
        return m3 ? QStringLiteral("NMP [Bq/m3]") : QStringLiteral("NMP [Bq/l]");
    return m3 ? QStringLiteral("KSN [Bq/m3]") : QStringLiteral("KSN [Bq/l]");
}

void setUncertaintyHeading(AppContext &ctx, int n)
{
    // n outside 1..6 is ignored; otherwise the value comes from methodUncertainty[n - 1].
    if (n < 1 || n > 6)
        return;
    const float value = ctx.state.cfg.methodUncertainty[size_t(n - 1)];
    ctx.uncertaintyHeading[uncertaintyTarget(n).methodId] = uncertaintyHeadingText(n, value);
}

bool isServicePasswordOk(const AppContext &ctx)
{
    // The file holds 5 blank-padded characters; the password of ORVA-CZ.INI is compared the same way.
    // An empty password in the INI file opens nothing (a blank field would otherwise match it).
    const QString expected = ctx.settings.servicePassword();
    // An INI password longer than 5 characters can never match and is refused outright.
    if (expected.trimmed().isEmpty() || expected.size() > 5)
        return false;
    // The stored value is cut or padded to 5 characters, e.g. "ab" becomes "ab   ", and the INI
    // password is padded the same way.
    const QString stored = ctx.state.cfg.servicePassword.leftJustified(5, u' ', true);
    return stored == expected.leftJustified(5, u' ');
}

bool efficiencyStorable(AppContext &ctx, double efficiency)
{
    // Only a finite efficiency in (0, 1] is accepted; any other value shows the warning and
    // returns false.
    if (std::isfinite(efficiency) && efficiency > 0 && efficiency <= 1)
        return true;
    ctx.dialogs->message(QStringLiteral("Vypočtená účinnost ") + formatNumber(efficiency, QStringLiteral("##0.0000"))
                             + QStringLiteral(" [1/(Bq.s)] není možná (musí být větší než 0 a nejvýše 1).\r")
                             + QStringLiteral("Do konfigurace se nezapíše, zkontrolujte aktivitu a datum etalonu."),
                         QStringLiteral("Pozor"), MsgIcon::Warning);
    return false;
}

} // namespace orva
