#include "ResultFiles.h"
#include "AppContext.h"
#include "BetaResultFiles.h"
#include "Files.h"
#include "LegacyAlphaFiles.h"
#include "Numbers.h"
#include "ResultText.h"
#include "SideFiles.h"
#include <QDir>
#include <QFile>

namespace orva {
namespace {

const QString kReadWriteError = QStringLiteral("Došlo k chybě při čtení/zápisu souboru ");

class BusyPointer {
public:
    explicit BusyPointer(AppContext &ctx) : ctx_(ctx) { set(true); }
    ~BusyPointer() { set(false); }

private:
    void set(bool busy) { ctx_.status->setBusyCursor(busy); }
    AppContext &ctx_;
};

void show(AppContext &ctx, const QString &text, const QString &title, MsgIcon icon)
{
    ctx.dialogs->message(text, title, icon);
}

QString nowStamp(AppContext &ctx)
{
    return formatDateTime(ctx.clock->now(), QStringLiteral("dd.mm.yyyy hh:nn"));
}

} // namespace

bool SaveTable(AppContext &ctx, int methodId, const SampleTable &table, const QString &path, QString *caption)
{
    BusyPointer busy(ctx);
    const QString stamp = nowStamp(ctx);
    QString error;
    if (methodId == MethodBetaAlfa) {
        // The old bytes are kept (the file is patched, not truncated); a field that does not fit
        // leaves the file untouched.
        QByteArray bytes;
        QString fieldError;
        bool ok = !QFile::exists(path) || readWholeFile(path, bytes, &error);
        if (ok)
            fieldError = writeAbmFields(bytes, table, ctx.state.startPlanchet, stamp);
        if (ok && fieldError.isEmpty())
            ok = writeFileAtomically(path, bytes, &error);
        if (!fieldError.isEmpty() || !ok) {
            show(ctx, kReadWriteError + path + u'\r' + (fieldError.isEmpty() ? error : fieldError),
                 QStringLiteral("Chyba"), MsgIcon::Warning);
            if (caption)
                *caption = QStringLiteral("Metoda BETA-ALFA ");
            return false;
        }
        ctx.state.tableStamp = stamp;
        if (caption)
            *caption = abmCaption(path, stamp);
        return true;
    }
    if (!writeFileAtomically(path, encodeResultText(table, ctx.state.startPlanchet, stamp), &error)) {
        show(ctx, error, QString(), MsgIcon::Error);
        return false;
    }
    ctx.state.tableStamp = stamp;
    if (caption)
        caption->clear();
    return true;
}

TableRead readResultBytes(int methodId, const QByteArray &bytes, SampleTable &table, bool *recognised)
{
    if (recognised)
        *recognised = true;
    if (resultTextCount(bytes))
        return decodeResultText(bytes, table, methodId);
    switch (methodId) {
    case MethodAlpha4: return readLegacyAlpha4(bytes, table);
    case MethodAlpha5: return readLegacyAlpha5(bytes, table);
    case MethodTrev: return readLegacyTrev(bytes, table);
    case MethodPo210: return readLegacyPo210(bytes, table);
    case MethodBeta7612: return readBetFile(bytes, table);
    case MethodPb210: return readPbbFile(bytes, table);
    case MethodBetaAlfa: return readAbmFile(bytes, table);
    default:
        if (recognised)
            *recognised = false;
        return TableRead::failed(QStringLiteral("Soubor není souborem výsledků této metody."));
    }
}

QString readerCaption(int methodId, bool textFile, const QString &path, const QString &stamp)
{
    if (textFile)
        return {};
    return methodId == MethodBetaAlfa ? abmCaption(path, stamp) : legacyCaption(methodId, path, stamp);
}

LoadOutcome LoadTable(AppContext &ctx, int methodId, SampleTable &table, const QString &path)
{
    BusyPointer busy(ctx);
    LoadOutcome out;
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, bytes, &error)) {
        show(ctx, error, QString(), MsgIcon::Error);
        return out;
    }
    const bool text = resultTextCount(bytes).has_value();
    bool recognised = true;
    const TableRead read = readResultBytes(methodId, bytes, table, &recognised);
    if (!recognised) {
        out.status = LoadStatus::NotRecognised;
        return out;
    }
    if (!read.ok()) {
        if (text) {
            show(ctx, read.error, QString(), MsgIcon::Error);
        } else if (methodId == MethodBetaAlfa) {
            show(ctx, kReadWriteError + path + u'\r' + read.error, QStringLiteral("Chyba"), MsgIcon::Warning);
            out.caption = QStringLiteral("Metoda BETA-ALFA ");
        } else {
            show(ctx, kReadWriteError + path, QStringLiteral("Chyba"), MsgIcon::Warning);
            out.caption = legacyFailureCaption(methodId);
        }
        return out;
    }
    ctx.state.cfg.planchetCount = int16_t(read.planchetCount);
    ctx.state.startPlanchet = int16_t(read.startPlanchet);
    ctx.state.tableStamp = read.stamp;
    out.status = LoadStatus::Loaded;
    out.correctionFile = read.correctionFile;
    out.caption = readerCaption(methodId, text, path, read.stamp);
    WriteLastPath(ctx.home, path);
    return out;
}

} // namespace orva
