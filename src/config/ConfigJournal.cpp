/*
 * Builds the journal entry for an AUTOMAT.CFG write. Both byte arrays are parsed and listed field
 * by field, as show-config does. writeConfigBytes passes the fields that differ to
 * journal::writeFile together with the clock's time.
 */
#include "ConfigJournal.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "Files.h"
#include <QJsonObject>

namespace orva {

QJsonArray configChanges(const std::optional<QByteArray> &before, const QByteArray &after)
{
    const ParsedConfig now = parseConfig(after);
    const auto newFields = listConfigFields(now.cfg, now.settingsLength);
    std::optional<ParsedConfig> old;
    std::vector<std::pair<QString, QString>> oldFields;
    if (before) {
        old = parseConfig(*before);
        oldFields = listConfigFields(old->cfg, old->settingsLength);
    }
    QJsonArray changes;
    // Fields are matched by position. Both lists come from listConfigFields in file order, so
    // index i names the same field in both.
    for (size_t i = 0; i < newFields.size(); ++i) {
        const auto &[name, value] = newFields[i];
        const QString was = old && i < oldFields.size() ? oldFields[i].second : QString();
        bool differs = !old || was != value;
        // The listed text is not used to judge the password; the stored passwords are compared
        // instead.
        if (old && name == QLatin1String("ServicePassword"))
            differs = old->cfg.servicePassword != now.cfg.servicePassword;
        if (differs)
            changes.append(QJsonObject{{QStringLiteral("field"), name}, {QStringLiteral("old"), was},
                                       {QStringLiteral("new"), value}});
    }
    return changes;
}

journal::WriteOutcome writeConfigBytes(AppContext &ctx, const QString &path, const std::optional<QByteArray> &before,
                                       const QByteArray &bytes)
{
    // Identical bytes are still written, atomically, but they bypass the journal, so no line is
    // added.
    if (before && *before == bytes) {
        journal::WriteOutcome out;
        out.written = writeFileAtomically(path, bytes, &out.error);
        return out;
    }
    const journal::WriteOutcome out = journal::writeFile(ctx.home, path, before, bytes, QStringLiteral("config-write"),
                                                         configChanges(before, bytes), ctx.clock->now());
    // A journal failure after a successful write is reported unattended while a series runs or the
    // run state is not Idle.
    if (out.written && !out.journalError.isEmpty())
        journal::reportFailure(ctx, path, out.journalError,
                               ctx.state.seriesRunning || ctx.state.runState != RunState::Idle);
    return out;
}

} // namespace orva
