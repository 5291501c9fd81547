/*
 * Prepares the plateau window for a new scan and moves its marker. ResetPlateauView sizes the grid
 * and chart by detector, numbers the rows and labels them with voltages spaced by plateauMin and
 * plateauStep, sets the counts to zero, and clears the points, the method and wpCounts.
 * movePlateauMarker keeps the marker series, the footnote, the main voltage and the bar value in
 * step. setPlateauMarkerRange sets the bar limits and then moves the marker within them.
 */
#include "PlateauReset.h"
#include "AppContext.h"
#include "Numbers.h"
#include "PlateauModel.h"

namespace orva {

void ResetPlateauView(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    model.setSourceFile(QString());
    int categories = 0;
    // For any other detector, only the source file has been cleared; the grid, the chart and the
    // points stay as they are.
    if (s.cfg.detector == DetectorNone)
        categories = 256;
    else if (s.cfg.detector == DetectorScintillation || s.cfg.detector == DetectorProportional)
        categories = PlateauCapacity;
    else
        return;
    model.resizeTable(categories + 1);
    model.resizeChart(categories);
    model.setYTitle(QStringLiteral("N[imp]"));
    model.setFootnote(QString());
    model.setChartTitle(QStringLiteral("Vedlejší kanál : 0 [V]"));
    // Only the first 100 rows are filled. For example, with minimum 500 and step 12, row 3 gets
    // the label 524.
    for (int row = 1; row <= PlateauCapacity; ++row) {
        model.setText(row, ColNumber, leadingBlank(row));
        for (int c = ColMainHv; c <= ColGuardCount; ++c)
            model.setText(row, c, QString());
        model.setLabel(row, leadingBlank(int(s.plateauMin) + (row - 1) * int(s.plateauStep)));
        // The counts are set to 0 rather than emptied, so the count series still has a value for
        // every category.
        model.setValue(SeriesCounts, row, 0.0f);
        model.setValue(SeriesLine, row, std::nullopt);
        model.setValue(SeriesMarker, row, std::nullopt);
    }
    // The guard columns go too: a plateau scanned after this must not be saved with the guard
    // search of an earlier one.
    model.clearPoints();
    model.setMethod(std::nullopt);
    s.wpCounts = 0;
}

void movePlateauMarker(AppContext &ctx, PlateauModel &model, int row)
{
    AppState &s = ctx.state;
    // The old marker is cleared only if it still lies within the chart.
    if (s.plateauMarker >= 1 && s.plateauMarker <= model.categoryCount())
        model.setValue(SeriesMarker, s.plateauMarker, std::nullopt);
    model.setValue(SeriesMarker, row, TextToNumber(model.text(row, ColMainCount)));
    s.plateauMarker = int16_t(row);
    const QString voltage = model.text(row, ColMainHv);
    model.setFootnote(QStringLiteral("U = ") + voltage + QStringLiteral(" V    "));
    // The main voltage is the row's voltage text rounded half to even; for example, 1250.5 gives
    // 1250.
    s.cfg.mainHv = int16_t(roundHalfEven(double(TextToNumber(voltage))));
    PlateauMarkerBar bar = model.marker();
    bar.value = row;
    model.setMarker(bar);
}

void setPlateauMarkerRange(AppContext &ctx, PlateauModel &model, int minimum, int maximum, int value)
{
    PlateauMarkerBar bar = model.marker();
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.enabled = true;
    model.setMarker(bar);
    // The row is clamped into the bar's range; for example, minimum 10, maximum 40 and value 55
    // move the marker to row 40.
    movePlateauMarker(ctx, model, qBound(minimum, value, maximum));
}

} // namespace orva
