#pragma once
// Readers of the binary result files older versions wrote for the alpha methods (read only):
// ČSN 7611 §4 (method 1, two layouts), ČSN 7611 §5 (method 3), Po-210 (method 9) and TREV
// (method 6). A file with no whole record, or shorter than a header that cannot be right, is an
// error and leaves the table unchanged; a file that ends early loads its whole records.
#include "SampleTable.h"
#include "TableRead.h"
#include <QByteArray>

namespace orva {

TableRead readLegacyAlpha4(const QByteArray &bytes, SampleTable &table);   // method 1
TableRead readLegacyAlpha5(const QByteArray &bytes, SampleTable &table);   // method 3
TableRead readLegacyPo210(const QByteArray &bytes, SampleTable &table);    // method 9
TableRead readLegacyTrev(const QByteArray &bytes, SampleTable &table);     // method 6

// Window caption after a legacy read: the method's legacy title, the path, "  Zápis: " and the
// stamp read. Method 1 sets its caption before reading instead: the menu title of the method in
// brackets, "  Měřeno: " and the stamp the table had until then ('stamp' is that one).
QString legacyCaption(int methodId, const QString &path, const QString &stamp);
// After a failed read ("" for method 1, whose caption was set before reading).
QString legacyFailureCaption(int methodId);

} // namespace orva
