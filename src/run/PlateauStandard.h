#pragma once
// A plateau standard row of a series (STA in the alpha windows, STB in the beta windows): the
// detector's plateau measured on the planchet, analysed, the working point set, the guard voltage
// found where the window needs it, and the plateau stored beside the result file.
#include "StartWorkingPoint.h"
#include <QString>

namespace orva {

class AppContext;
class PlateauModel;
class SampleTable;
struct AutomatConfig;
struct RunDescription;

// The record (1..count) whose name equals the first 20 characters of the description, upper-cased;
// 0 when none does.
int matchStandardRecord(const AutomatConfig &cfg, const QString &description, int count);

// ResultFilePath without its last four characters + the window's plateau extension; without a
// result path the day, month, hour and minute ("ddmmhhnn") + the extension in the program folder.
QString runPlateauPath(const AppContext &ctx, const RunDescription &d);

// The row with CurrentMethod holding the window's plateau code. A scan cut short is not analysed;
// without a working point (or with a scan cut short) the plateau is stored all the same and the
// series ends.
WorkingPointEnd MeasurePlateauStandard(AppContext &ctx, const RunDescription &d, SampleTable &table, int row,
                                       PlateauModel &model);

} // namespace orva
