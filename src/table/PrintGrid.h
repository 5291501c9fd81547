#pragma once
// The printout of a method window's results on a paged device (a printer or a PDF file): the
// caption line, then the table drawn as a ruled grid. Choosing the printer is the caller's.
#include "PrintLayout.h"

class QPagedPaintDevice;
class QPainter;

namespace orva {

struct PrintOutcome {
    bool printed = false;
    QString error;       // why nothing (or not everything) was printed
};

// Sets the device to landscape, prints the caption at the margins and the grid, ends the document.
PrintOutcome printResultsTo(QPagedPaintDevice &device, const QString &caption, const SampleTable &table,
                            const PrintMargins &margins, double gridFontPoints);

// The layout on the device's printable area, texts measured in the font the device prints.
PrintLayout layoutOnDevice(const QPagedPaintDevice &device, const SampleTable &table, const PrintMargins &margins,
                           double gridFontPoints);
// Twips a text takes on the device at a point size.
double textTwipsOn(const QPagedPaintDevice &device, const QString &text, double points);

// Draws the laid-out cells on a painter begun on the device; starts the pages the layout asks for.
// False when the device refuses a new page.
bool PrintGrid(QPainter &painter, QPagedPaintDevice &device, const PrintLayout &layout);

} // namespace orva
