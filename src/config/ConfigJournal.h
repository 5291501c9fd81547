#pragma once
// The journal's side of AUTOMAT.CFG: the fields that differ between the old and the new bytes, by
// the names show-config prints.
#include "Journal.h"
#include <QByteArray>
#include <QJsonArray>
#include <optional>

namespace orva {

class AppContext;

// {"field":"MainHv","new":"1001","old":"1000"} per field whose value differs, in file order (a
// file that was not there: every field, old ""). The password's values are never written:
// a changed password shows as "*****" on both sides.
QJsonArray configChanges(const std::optional<QByteArray> &before, const QByteArray &after);

// Writes AUTOMAT.CFG through journal::writeFile with the action "config-write"; bytes equal to
// the old ones change nothing and get no line. A journal that cannot be written is reported
// through ctx (unattended while a series runs).
journal::WriteOutcome writeConfigBytes(AppContext &ctx, const QString &path, const std::optional<QByteArray> &before,
                                       const QByteArray &bytes);

} // namespace orva
