#pragma once
// The result file of a started series: the typed name made into a file name by the window's
// rule, kept inside the method's result folder.
#include <QString>

namespace orva {

class AppContext;
struct MethodDescription;

// Each of < > . , / \ + - % ^ & @ # ! ? ; : * = | ' becomes "_".
QString SanitizeFileName(const QString &text);

// The window's rule for a typed result name:
//  - methods 8, 10, 13, 14: SanitizeFileName, then the extension always appended;
//  - method 6: unless the name contains the extension (any letter case), points become blanks and
//    the extension is appended;
//  - the others: unless the name contains the extension (any letter case), points become "_" and
//    the extension is appended.
// Then every "/", "\" and ":" left in the name becomes "_", so that a typed name never leaves
// the result folder (no ".." climbing, no absolute path, no drive).
QString resultFileName(int methodId, const QString &typed, const QString &extension);

// Program folder / result folder / file name.
QString resultFilePath(const QString &home, const QString &folder, const QString &fileName);

// The spectrum file of a row: the result path without its last four characters, "_", the row as
// two digits and the extension (".SPK", ".SPA", ".SPB").
QString spectrumFilePath(const QString &resultFilePath, int row, const QString &extension);

// Why a series cannot start into 'path' (typed as 'typed'): control characters in the name, the
// file being its own communication log (the same name with ".KOM"), or a file that cannot be
// created or written, itself or any file the series writes beside it, each through its temporary
// copy (the longest: a spectrum file's). Empty when the path will do. Creates nothing that was
// not there.
QString resultPathProblem(const QString &typed, const QString &path);

// Both for a window: what "Start měření" puts into ResultFilePath.
QString ResultFilePathFor(const AppContext &ctx, const MethodDescription &method, const QString &typed);

} // namespace orva
