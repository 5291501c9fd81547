#pragma once
// The quality-control report as a PDF: a title page with the summary, one page per series with
// its control chart and the points that gave a signal, then the dispersion flags and the files
// that could not be used. Drawn with the same charts as the window; needs a QApplication.
#include "QcReport.h"

namespace orva::qa {

// Writes the whole file or nothing (an old file stays as it was). False with the reason.
bool writeReportPdf(const QString &path, const Report &report, QString *error = nullptr);

} // namespace orva::qa
