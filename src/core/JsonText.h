#pragma once
// JSON texts written member by member, for files whose bytes must not depend on the order in
// which QJsonObject keeps its keys: the journal's lines, the LIMS export.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace orva {

// The string as a JSON value, quotes included, escaped as QJsonDocument escapes it (UTF-8).
inline QByteArray jsonString(const QString &s)
{
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);   // ["…"] without its brackets
}

} // namespace orva
