#pragma once
// ResetPlateauView: the plateau window's grid and chart cleared for a new plateau, and the marker
// scroll bar that chooses a point of the analysed plateau.
namespace orva {

class AppContext;
class PlateauModel;

// Without a detector 256 categories, with one 100; the category labels are the voltages of the
// present range. The points are cleared (all four values). Other detector values change nothing.
void ResetPlateauView(AppContext &ctx, PlateauModel &model);

// The marker bar moved to 'row': series 3 at the previous marker is cleared, the count of the row
// is put there, the footnote shows the row's voltage, PlateauMarker = row and MainHv = its voltage.
void movePlateauMarker(AppContext &ctx, PlateauModel &model, int row);

// The analysis sets the bar's range and value (which moves the marker) and enables it.
void setPlateauMarkerRange(AppContext &ctx, PlateauModel &model, int minimum, int maximum, int value);

} // namespace orva
