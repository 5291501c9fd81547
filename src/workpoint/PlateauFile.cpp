/*
 * Reads and writes the fixed plateau record and moves it between the file, the PlateauModel and
 * AppState. writePlateauRecord and readPlateauRecord map each record field to its byte offset
 * through ByteWriter and ByteReader. SavePlateau builds a record from the model and the state and
 * patches it into the file. LoadPlateau reads and checks the bytes, then fills the grid, the
 * chart, the points and the state, and warns when the detector or the method differs. The two
 * window entry points ask for a path and remember the file after a successful save or load, and
 * the load entry point also resets the view first.
 */
#include "PlateauFile.h"
#include "AppContext.h"
#include "ByteRecord.h"
#include "Files.h"
#include "Numbers.h"
#include "PlateauRange.h"
#include "PlateauReset.h"
#include <QFileInfo>

namespace orva {

namespace {

const QString NewCaption = QStringLiteral("Nastavení pracovního bodu ");

// Every path through SavePlateau and LoadPlateau that turns the busy cursor on turns it off again,
// either here or through ioError.
void busy(AppContext &ctx, bool on)
{
    ctx.status->setBusyCursor(on);
}

// Closes the splash, shows the path and the reason, and ends the busy cursor, so a caller only has
// to return false after it.
void ioError(AppContext &ctx, const QString &path, const QString &why)
{
    ctx.dialogs->closeSplash();
    ctx.dialogs->notice(QStringLiteral("Došlo k chybě při čtení/zápisu souboru ") + path + "\r(" + why + ")",
                        QStringLiteral("Chyba"), MsgIcon::Error);
    busy(ctx, false);
}

} // namespace

void writePlateauRecord(QByteArray &bytes, const PlateauRecord &r)
{
    ByteWriter w(bytes);
    w.i16(PlateauOffset::Detector, r.detector);
    w.i16(PlateauOffset::Record, r.record);
    // Point i goes at the array base plus 4 × i. For example, i = 2 puts the main count at 4 + 8 =
    // 12 and the main voltage at 404 + 8 = 412. The last array ends at 1204 + 400 = 1604, and the
    // bytes between there and WorkingHv are never written.
    for (int i = 0; i < PlateauCapacity; ++i) {
        const PlateauPoint &p = r.points[size_t(i)];
        w.f32(PlateauOffset::MainCount + 4 * i, p.mainCount);
        w.f32(PlateauOffset::MainHv + 4 * i, p.mainHv);
        w.f32(PlateauOffset::GuardHv + 4 * i, p.guardHv);
        w.f32(PlateauOffset::GuardCount + 4 * i, p.guardCount);
    }
    w.i16(PlateauOffset::WorkingHv, r.mainHv);
    w.i16(PlateauOffset::MeasureTime, r.measureTime);
    w.i16(PlateauOffset::GuardVoltage, r.guardHv);
    // The stamp takes offsets 2068 to 2086 and the method takes 2087 and 2088, which is why the
    // record needs exactly PlateauFileSize = 2089 bytes.
    w.text(PlateauOffset::Stamp, 19, r.stamp);
    w.i16(PlateauOffset::Method, r.method);
}

std::optional<PlateauRecord> readPlateauRecord(const QByteArray &bytes, QString *why)
{
    // Only a file that is too short is refused. A longer file reads normally, because every field
    // is taken from a fixed offset.
    if (bytes.size() < PlateauFileSize) {
        if (why)
            *why = QStringLiteral("soubor má %1 bajtů, plato jich potřebuje %2").arg(bytes.size()).arg(PlateauFileSize);
        return std::nullopt;
    }
    const ByteReader r(bytes);
    PlateauRecord p;
    p.detector = r.i16(PlateauOffset::Detector);
    p.record = r.i16(PlateauOffset::Record);
    for (int i = 0; i < PlateauCapacity; ++i) {
        PlateauPoint &pt = p.points[size_t(i)];
        pt.mainCount = r.f32(PlateauOffset::MainCount + 4 * i);
        pt.mainHv = r.f32(PlateauOffset::MainHv + 4 * i);
        pt.guardHv = r.f32(PlateauOffset::GuardHv + 4 * i);
        pt.guardCount = r.f32(PlateauOffset::GuardCount + 4 * i);
    }
    p.mainHv = r.i16(PlateauOffset::WorkingHv);
    p.measureTime = r.i16(PlateauOffset::MeasureTime);
    p.guardHv = r.i16(PlateauOffset::GuardVoltage);
    p.stamp = r.text(PlateauOffset::Stamp, 19);
    p.method = r.i16(PlateauOffset::Method);
    return p;
}

bool SavePlateau(AppContext &ctx, const PlateauModel &model, const QString &path)
{
    const AppState &s = ctx.state;
    busy(ctx, true);
    PlateauRecord r;
    r.detector = s.cfg.detector;
    r.record = s.selectedStandard;
    r.points = model.points();
    r.mainHv = s.cfg.mainHv;
    r.measureTime = s.measureTime;
    r.guardHv = s.cfg.guardHv;
    // The pattern yields exactly the 19 characters the Stamp field holds.
    r.stamp = formatDateTime(ctx.clock->now(), QStringLiteral("dd.mm.yyyy hh.nn.ss"));
    // The plateau's own method: a loaded plateau saved again keeps the one it was measured for.
    r.method = int16_t(model.method().value_or(s.cfg.currentMethod));
    QString error;
    // patchFile hands the lambda the file's existing bytes, so only the record's offsets change
    // and any surplus of an older file stays.
    if (!patchFile(path, kMaxPlateauFileBytes, [&r](QByteArray &bytes) { writePlateauRecord(bytes, r); }, &error)) {
        ioError(ctx, path, error);
        return false;
    }
    busy(ctx, false);
    return true;
}

bool LoadPlateau(AppContext &ctx, PlateauModel &model, const QString &path)
{
    AppState &s = ctx.state;
    UserDialogs &ui = *ctx.dialogs;
    busy(ctx, true);
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, kMaxPlateauFileBytes, bytes, &error)) {
        ioError(ctx, path, error);
        return false;
    }
    const std::optional<PlateauRecord> r = readPlateauRecord(bytes, &error);
    if (!r) {
        ioError(ctx, path, error);
        return false;
    }
    // A different detector only warns; the load goes on.
    if (r->detector != s.cfg.detector)
        ui.notice(QStringLiteral("Pozor, načítáte plato, změřené na jiném typu detektoru než je v automatu."), QString(),
                  MsgIcon::Warning);
    // The range is recomputed through the Load table from the configured detector and
    // CurrentMethod, not from the stored method. A combination without limits keeps the previous
    // range.
    s.selectedStandard = r->record;
    applyPlateauRange(s, RangeUse::Load);
    // The view gets 101 rows (header plus 100) and 100 categories, even after a reset without a
    // detector has set 256.
    model.resizeTable(PlateauCapacity + 1);
    model.resizeChart(PlateauCapacity);
    model.setFootnote(QString());
    model.setPoints(r->points);
    // Row n shows point n. The line and marker series are emptied so that an earlier analysis is
    // not drawn over the loaded counts.
    for (int i = 1; i <= PlateauCapacity; ++i) {
        const PlateauPoint &p = model.point(i);
        model.setText(i, ColMainHv, formatSingle(p.mainHv, QStringLiteral("###0")));
        model.setText(i, ColMainCount, formatSingle(p.mainCount, QStringLiteral("#####0")));
        model.setText(i, ColGuardHv, formatSingle(p.guardHv, QStringLiteral("###0")));
        model.setText(i, ColGuardCount, formatSingle(p.guardCount, QStringLiteral("#####0")));
        model.setLabel(i, leadingBlank(double(p.mainHv)));
        model.setValue(SeriesCounts, i, p.mainCount);
        model.setValue(SeriesLine, i, std::nullopt);
        model.setValue(SeriesMarker, i, std::nullopt);
    }
    s.cfg.mainHv = r->mainHv;
    // A stored time of 0 or less becomes 1, and the plateau time follows it.
    s.measureTime = qMax<int16_t>(r->measureTime, 1);
    s.plateauTime = s.measureTime;
    s.cfg.guardHv = r->guardHv;
    model.setYTitle(QStringLiteral("N[imp] za t=") + formatNumber(s.measureTime, QStringLiteral("##0")) + QStringLiteral(" s"));
    model.setMethod(r->method);
    // A method code below 1 counts as undefined. Otherwise the stored code must match the current
    // method's plateau code, or a warning is shown.
    if (r->method < 1) {
        // Either answer loads the file; Yes analyses it as the current method.
        if (ui.message(QStringLiteral("Pozor, načetli jste plato, změřené s nedefinovanou metodou, chcete přiřadit aktuální metodu ?"),
                       QString(), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
            model.setMethod(s.cfg.currentMethod);
    } else if (!isAcceptedPlateauMethod(s.cfg.currentMethod, r->method)) {
        ui.notice(QStringLiteral("Pozor, načetli jste plato, změřené pro odlišnou metodu, než máte navolenou."), QString(),
                  MsgIcon::Warning);
    }
    busy(ctx, false);
    return true;
}

// Only some methods narrow the extension; any other method keeps "pl*", which matches all three
// kinds. For example, MethodBeta7612 gives "Plato (*.plb)|*.plb|…".
QString plateauDialogFilter(int currentMethod)
{
    QString ext = QStringLiteral("pl*");
    switch (currentMethod) {
    case MethodAlpha4: ext = QStringLiteral("plp"); break;
    case MethodAlpha5: case MethodTrev: case MethodGeneralAlpha: ext = QStringLiteral("pla"); break;
    case MethodBeta7612: case MethodPb210: ext = QStringLiteral("plb"); break;
    default: break;
    }
    return QStringLiteral("Plato (*.%1)|*.%1|Všechny soubory (*.*)|*.*").arg(ext);
}

// plateauCodeOf gives 0 for a method without a plateau code, so such a method never accepts a
// stored code.
bool isAcceptedPlateauMethod(int currentMethod, int storedMethod)
{
    // A plateau the window's own series measured.
    const int16_t code = plateauCodeOf(currentMethod);
    return code != 0 && code == storedMethod;
}

void savePlateauFromWindow(AppContext &ctx, PlateauModel &model)
{
    model.setCaption(NewCaption);
    const QString path = ctx.dialogs->saveFile(QStringLiteral("Uložení hodnot napěťové charakteristiky detektoru"), ctx.home,
                                               plateauDialogFilter(ctx.state.cfg.currentMethod), 1, QString());
    if (path.isEmpty())
        return;
    // Any answer but Yes cancels the save.
    if (QFileInfo::exists(path) &&
        ctx.dialogs->message(QStringLiteral("Soubor s tímto jménem již existuje. Chcete jej přepsat ?"),
                             QStringLiteral("Pozor ..."), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (SavePlateau(ctx, model, path))
        model.setSourceFile(path);
}

void loadPlateauFromWindow(AppContext &ctx, PlateauModel &model)
{
    model.setCaption(NewCaption);
    const QString path = ctx.dialogs->openFile(QStringLiteral("Načtení hodnot napěťové charakteristiky detektoru"), ctx.home,
                                               plateauDialogFilter(ctx.state.cfg.currentMethod), 1, QString());
    if (path.isEmpty())
        return;
    // The view is reset before the load, so a failed load leaves an empty view with no source
    // file.
    ResetPlateauView(ctx, model);
    if (LoadPlateau(ctx, model, path)) {
        model.setCaption(NewCaption + QStringLiteral("[ ") + path + QStringLiteral(" ]"));
        model.setSourceFile(path);
    }
    // The detector caption is refreshed whether or not the load succeeded.
    ctx.services.updateDetectorCaption();
}

} // namespace orva
