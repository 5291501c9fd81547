/*
 * File-level save and load for a method window. SaveTable reads the old file, builds the new bytes
 * (patching the .ABM image for BETA-ALFA, encoding the text format otherwise) and hands both to
 * writeResultFile, which journals the change; only after a successful write is the table stamp
 * updated. LoadTable reads the whole file, lets readResultBytes pick a reader by content and
 * method, and on success copies the planchet count, start planchet and stamp into ctx.state,
 * records the path and reports any partial-damage warning. BusyPointer keeps the busy cursor for
 * the whole of either call and restores it on every return.
 */
#include "ResultFiles.h"
#include "AppContext.h"
#include "BetaResultFiles.h"
#include "Files.h"
#include "LegacyAlphaFiles.h"
#include "Numbers.h"
#include "ResultJournal.h"
#include "ResultText.h"
#include "SideFiles.h"
#include <QDir>
#include <QFile>

namespace orva {
namespace {

const QString kReadWriteError = QStringLiteral("Došlo k chybě při čtení/zápisu souboru ");

// Scoped guard: the destructor resets the cursor, so every early return below restores it too.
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
    ctx.dialogs->notice(text, title, icon);
}

QString nowStamp(AppContext &ctx)
{
    return formatDateTime(ctx.clock->now(), QStringLiteral("dd.mm.yyyy hh:nn"));
}

} // namespace

SaveOutcome SaveTable(AppContext &ctx, int methodId, const SampleTable &table, const QString &path, ResultWriteKind kind)
{
    BusyPointer busy(ctx);
    // Taken once, so the bytes written and ctx.state.tableStamp carry the same moment.
    const QString stamp = nowStamp(ctx);
    SaveOutcome out;
    QString error;
    // The old bytes: the .ABM file is patched, not truncated, and the journal says what changed.
    std::optional<QByteArray> before;
    // A file that does not exist leaves before empty: the journal then lists every cell as new,
    // and the .ABM image is built from an empty byte array.
    if (QFile::exists(path)) {
        QByteArray old;
        if (readWholeFile(path, kMaxResultFileBytes, old, &error))
            before = std::move(old);
        else if (methodId == MethodBetaAlfa) {
            show(ctx, kReadWriteError + path + u'\r' + error, QStringLiteral("Chyba"), MsgIcon::Warning);
            out.failedCaption = QStringLiteral("Metoda BETA-ALFA ");
            return out;
        }
    }
    if (methodId == MethodBetaAlfa) {
        QByteArray bytes = before.value_or(QByteArray());
        // The cells the .ABM fields cannot hold are returned to the caller, not shown here.
        out.unstored = writeAbmFields(bytes, table, ctx.state.startPlanchet, stamp);
        const journal::WriteOutcome written = writeResultFile(ctx, methodId, path, before, bytes, kind);
        if (!written.written) {
            show(ctx, kReadWriteError + path + u'\r' + written.error, QStringLiteral("Chyba"), MsgIcon::Warning);
            out.failedCaption = QStringLiteral("Metoda BETA-ALFA ");
            // Nothing was written, so no cell is reported as left out.
            out.unstored.clear();
            return out;
        }
    } else {
        const QByteArray bytes = encodeResultText(table, methodId, ctx.state.startPlanchet, stamp);
        const journal::WriteOutcome written = writeResultFile(ctx, methodId, path, before, bytes, kind);
        if (!written.written) {
            show(ctx, written.error, QString(), MsgIcon::Error);
            return out;
        }
    }
    ctx.state.tableStamp = stamp;
    out.saved = true;
    return out;
}

QStringList unstoredCells(int methodId, const SampleTable &table)
{
    if (methodId != MethodBetaAlfa)
        return {};
    QByteArray scratch;
    // A dry run into a throwaway buffer, only to collect the cells a save would drop; start
    // planchet 1 and an empty stamp are passed.
    return writeAbmFields(scratch, table, 1, QString());
}

void warnUnstored(AppContext &ctx, const QString &path, const QStringList &cells)
{
    if (cells.isEmpty())
        return;
    // A long list is cut: the first lines tell what kind of value does not fit.
    constexpr int kShown = 10;
    // Example: 14 cells show the first 10 lines and then "… a dalších 4".
    QStringList lines = cells.mid(0, kShown);
    if (cells.size() > kShown)
        lines << QStringLiteral("… a dalších %1").arg(cells.size() - kShown);
    show(ctx,
         QStringLiteral("Tyto údaje se do souboru ") + path + QStringLiteral(" nevejdou a nejsou v něm uloženy:") + u'\r'
             + lines.join(u'\r') + u'\r' + QStringLiteral("Ostatní údaje tabulky se ukládají."),
         QStringLiteral("Upozornění"), MsgIcon::Warning);
}

TableRead readResultBytes(int methodId, const QByteArray &bytes, SampleTable &table, bool *recognised)
{
    if (recognised)
        *recognised = true;
    // Content decides first: bytes that yield a text-file count are decoded as text for any
    // method; only otherwise does the method choose a binary reader.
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
        // Not a read failure: LoadTable then shows nothing and leaves the table alone.
        if (recognised)
            *recognised = false;
        return TableRead::failed(QStringLiteral("Soubor není souborem výsledků této metody."));
    }
}

QString readerCaption(int methodId, bool textFile, const QString &path, const QString &stamp,
                      const QString &previousStamp)
{
    // Method 1 is captioned with the stamp the table had before the read, the other legacy methods
    // with the stamp just read.
    if (textFile || methodId == MethodBetaAlfa)
        return {};
    return legacyCaption(methodId, path, methodId == MethodAlpha4 ? previousStamp : stamp);
}

LoadOutcome LoadTable(AppContext &ctx, int methodId, SampleTable &table, const QString &path)
{
    BusyPointer busy(ctx);
    LoadOutcome out;
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, kMaxResultFileBytes, bytes, &error)) {
        show(ctx, error, QString(), MsgIcon::Error);
        return out;
    }
    // Decided once: it selects both the caption rule and the style of every message below.
    const bool text = resultTextCount(bytes).has_value();
    // Method 1 takes its caption before the read, with the stamp the table had until then.
    if (methodId == MethodAlpha4)
        out.caption = readerCaption(methodId, text, path, QString(), ctx.state.tableStamp);
    bool recognised = true;
    const TableRead read = readResultBytes(methodId, bytes, table, &recognised);
    // The caption taken before the read for method 1 is dropped too, so the window keeps its own.
    if (!recognised) {
        out.status = LoadStatus::NotRecognised;
        out.caption.clear();
        return out;
    }
    // The message style follows the format: plain error for a text file, the read/write error with
    // the reader's detail for .ABM, and the read/write error alone for other binary files.
    if (!read.ok()) {
        if (text) {
            show(ctx, read.error, QString(), MsgIcon::Error);
        } else if (methodId == MethodBetaAlfa) {
            show(ctx, kReadWriteError + path + u'\r' + read.error, QStringLiteral("Chyba"), MsgIcon::Warning);
            out.caption = QStringLiteral("Metoda BETA-ALFA ");
        } else {
            show(ctx, kReadWriteError + path, QStringLiteral("Chyba"), MsgIcon::Warning);
            // Method 1 keeps the caption set before the read.
            if (methodId != MethodAlpha4)
                out.caption = legacyFailureCaption(methodId);
        }
        return out;
    }
    ctx.state.cfg.planchetCount = int16_t(read.planchetCount);
    ctx.state.startPlanchet = int16_t(read.startPlanchet);
    ctx.state.tableStamp = read.stamp;
    out.status = LoadStatus::Loaded;
    out.correctionFile = read.correctionFile;
    if (methodId != MethodAlpha4)
        out.caption = readerCaption(methodId, text, path, read.stamp);
    // automat.pro is only a note of the last file: a failed write does not undo the load.
    if (const QString why = WriteLastPath(ctx.home, path); !why.isEmpty())
        ctx.status->setStatusText(why);
    // A damaged file: what was intact is in the table; the operator learns what is not.
    if (!read.warning.isEmpty()) {
        // A loaded but damaged file: the text file shows the warning alone, a binary file prefixes
        // it with the read/write error and the path.
        if (text)
            show(ctx, read.warning, QString(), MsgIcon::Warning);
        else
            show(ctx, kReadWriteError + path + u'\r' + read.warning, QStringLiteral("Chyba"), MsgIcon::Warning);
    }
    return out;
}

} // namespace orva
