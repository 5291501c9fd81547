#pragma once
// Readers of the binary result files older versions wrote for the alpha methods (read only):
// ČSN 7611 §4 (method 1, two layouts), ČSN 7611 §5 (method 3), Po-210 (method 9) and TREV
// (method 6). Each checks that the file holds everything its header announces before it touches
// the table; on an error the table is unchanged.
#include "SampleTable.h"
#include "TableRead.h"
#include <QByteArray>

namespace orva {

TableRead readLegacyAlpha4(const QByteArray &bytes, SampleTable &table);   // method 1
TableRead readLegacyAlpha5(const QByteArray &bytes, SampleTable &table);   // method 3
TableRead readLegacyPo210(const QByteArray &bytes, SampleTable &table);    // method 9
TableRead readLegacyTrev(const QByteArray &bytes, SampleTable &table);     // method 6

// Window caption after a legacy read ("" for method 1, whose caption the window keeps) and after
// a failed one.
QString legacyCaption(int methodId, const QString &path, const QString &stamp);
QString legacyFailureCaption(int methodId);

} // namespace orva
