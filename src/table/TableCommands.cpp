/*
 * Builds and clears the rows of a method window's sample table from its MethodDescription, and
 * forms the captions and the proposed result name. initialTable and newTable both rebuild the rows
 * through buildRows and then run applyColumnLayout before the method's afterNewTable hook, so the
 * hook sees the final headers. newTable also keeps the planchet count in ctx.state.cfg within its
 * rules, and it resets the start planchet and the requested time. newMeasurement and
 * repeatMeasurement clear cells row by row and skip the rows the method calls separators. Each of
 * these four ends with the selection at row 1, column 1.
 */
#include "TableCommands.h"
#include "AppContext.h"
#include "Numbers.h"

namespace orva {

namespace {

// The planchet number formatted with the pattern "#0", used for row labels and for the sample
// descriptions.
QString label(int n) { return formatNumber(n, QStringLiteral("#0")); }

int planchetLimit(const MethodDescription &d, const AppContext &ctx)
{
    // Zero or less when either the changer capacity or the method's factor is zero, and newTable
    // then applies no cap; a capacity of 20 with factor 2 allows 40 planchets.
    return ctx.state.cfg.changerCapacity * d.planchetLimitFactor;
}

void buildRows(const MethodDescription &d, SampleTable &t, int planchets)
{
    t.resize(0, 0);   // a new table starts from empty cells and default colours
    // Row 0 holds the headers, so n planchets need n+1 rows, with one column per column
    // description.
    t.resize(planchets + 1, int(d.columns.size()));
    // A method with its own row builder fills the rows itself; otherwise only column 0 of each
    // planchet row gets its number.
    if (d.buildRows) {
        d.buildRows(t, planchets);
    } else {
        for (int r = 1; r <= planchets; ++r)
            t.setText(r, 0, label(r));
    }
}

} // namespace

void applyColumnLayout(const MethodDescription &d, SampleTable &t, const AppContext &ctx)
{
    t.setHeaderHeight(d.headerHeight);
    // Walks only the columns that both the table and the description have; extra columns on either
    // side are left as they are.
    for (int c = 0; c < t.columnCount() && c < int(d.columns.size()); ++c) {
        const ColumnDescription &col = d.columns[size_t(c)];
        QString header = col.header;
        // The uncertainty column may take its heading from the context's per-method list. methodId
        // is checked against 0..15 before that list is indexed, and an empty entry keeps the
        // description's header.
        if (c == d.uncertaintyColumn && d.methodId >= 0 && d.methodId < 16 && !ctx.uncertaintyHeading[d.methodId].isEmpty())
            header = ctx.uncertaintyHeading[d.methodId];
        t.setText(0, c, header);
        t.setColumnWidth(c, col.width);
        t.setAlignment(c, col.align);
    }
}

void initialTable(const MethodDescription &d, SampleTable &t, AppContext &ctx)
{
    auto &cfg = ctx.state.cfg;
    // A positive changer capacity caps the stored count; a capacity of 0 leaves the count as it
    // is.
    if (cfg.changerCapacity > 0 && cfg.planchetCount > cfg.changerCapacity)
        cfg.planchetCount = cfg.changerCapacity;
    // At least one planchet row is built even when the stored count is 0 or negative; the clamped
    // value is not written back.
    const int n = std::max<int>(1, cfg.planchetCount);
    buildRows(d, t, n);
    applyColumnLayout(d, t, ctx);
    if (d.afterNewTable)
        d.afterNewTable(t, ctx);
    t.setSelection({1, 1, 1, 1});
}

int newTable(const MethodDescription &d, SampleTable &t, AppContext &ctx, const QString &answer)
{
    auto &cfg = ctx.state.cfg;
    // Only an answer that reads as a positive number replaces the stored count; it is rounded and
    // capped at 32767 so it fits int16_t. Any other answer keeps the previous count.
    const float asked = TextToNumber(answer);
    if (asked > 0)
        cfg.planchetCount = int16_t(std::min<int64_t>(roundHalfEven(asked), 32767));
    // A count below 1 is reported and then replaced. Methods with LowCountRule::Sixteen fall back
    // to 16, and all others fall back to the changer capacity, which may itself be 0.
    if (cfg.planchetCount < 1) {
        if (d.lowCount == LowCountRule::Sixteen) {
            ctx.dialogs->message(QStringLiteral("Pozor, počet misek musí být větší než 0"), QStringLiteral("Upozornění"),
                                 MsgIcon::Question);
            cfg.planchetCount = 16;
        } else {
            ctx.dialogs->message(QStringLiteral("Pozor, počet misek musí být větší než 0 !"), QStringLiteral("Upozornění"),
                                 MsgIcon::Question);
            cfg.planchetCount = cfg.changerCapacity;
        }
    }
    // The method's limit caps the count only when that limit is positive.
    if (planchetLimit(d, ctx) > 0 && cfg.planchetCount > planchetLimit(d, ctx))
        cfg.planchetCount = int16_t(planchetLimit(d, ctx));
    // A changer capacity of 0 would leave no row to fill.
    const int n = std::max<int>(1, cfg.planchetCount);
    QStringList sampleNumbers;
    // Column 2 of every old planchet row is saved before buildRows empties the table. It is then
    // written back to as many new rows as both tables have.
    if (d.newKeepsSampleNumbers)
        for (int r = 1; r < t.rowCount(); ++r)
            sampleNumbers << t.text(r, 2);
    buildRows(d, t, n);
    applyColumnLayout(d, t, ctx);
    for (int r = 1; r <= n && r <= sampleNumbers.size(); ++r)
        t.setText(r, 2, sampleNumbers[r - 1]);
    if (d.newWritesDescriptions)
        for (int r = 1; r <= n; ++r)
            t.setText(r, 3, QStringLiteral("popis vzorku v misce č.") + label(r));
    // Both hooks run after the layout is applied: afterNewTable first, then afterNewFile.
    if (d.afterNewTable)
        d.afterNewTable(t, ctx);
    if (d.afterNewFile)
        d.afterNewFile(t, ctx);
    t.setSelection({1, 1, 1, 1});
    // A new table restarts the series at planchet 1 and clears the requested time.
    ctx.state.startPlanchet = 1;
    ctx.state.requestedTime = 0;
    return n;
}

void newMeasurement(const MethodDescription &d, SampleTable &t, AppContext &ctx)
{
    for (int r = 1; r < t.rowCount(); ++r) {
        // Rows the method judges to be separators keep all their content.
        if (d.isSeparatorRow && d.isSeparatorRow(t, r))
            continue;
        // Columns 1 to the last are emptied. Column 0 is rewritten only when the method renumbers,
        // with its label suffix appended.
        t.clearRow(r, 1, t.columnCount() - 1);
        if (d.newMeasurementRenumbers)
            t.setText(r, 0, label(r) + d.newMeasurementLabelSuffix);
    }
    ctx.state.startPlanchet = 1;
    t.setSelection({1, 1, 1, 1});
}

void repeatMeasurement(const MethodDescription &d, SampleTable &t, AppContext &ctx)
{
    for (int r = 1; r < t.rowCount(); ++r) {
        if (d.isSeparatorRow && d.isSeparatorRow(t, r))
            continue;
        // Clearing starts at the method's first cleared column, so the columns before it keep
        // their values unless repeatAlsoClears names them.
        t.clearRow(r, d.firstClearedColumn, t.columnCount() - 1);
        for (int c : d.repeatAlsoClears)
            t.setText(r, c, QString());
    }
    ctx.state.startPlanchet = 1;
    t.setSelection({1, 1, 1, 1});
}

QString proposedResultName(const MethodDescription &d, const QDateTime &now)
{
    return formatDateTime(now, QStringLiteral("ddmmhhnn")) + d.defaultNameSuffix;
}

namespace {

// The title and the path as the file system has it, a blank between them.
QString titleAndPath(const QString &title, const QString &path)
{
    // A title that already ends in a blank gets no second one.
    return title.endsWith(u' ') ? title + path : title + u' ' + path;
}

} // namespace

QString startCaption(const MethodDescription &d, const QString &path, const QDateTime &now)
{
    // The title and path come first, then the method's start stamp text and the time formatted
    // with the pattern "dd.mm.yyyy hh:nn".
    return titleAndPath(d.startTitle, path) + d.startStamp + formatDateTime(now, QStringLiteral("dd.mm.yyyy hh:nn"));
}

QString savedCaption(const MethodDescription &d, const QString &path, const QString &stamp)
{
    // Same shape as startCaption, but the stamp arrives as ready text instead of being formatted
    // from a time.
    return titleAndPath(d.saveTitle, path) + d.saveStamp + stamp;
}

} // namespace orva
