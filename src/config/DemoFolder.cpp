/*
 * Creates a program folder holding the demonstration configuration and, if none exists, an
 * ORVA-CZ.INI. The folder is made first, and an existing AUTOMAT.CFG stops everything. The INI's
 * settings supply the service password, and the configuration is then written through
 * writeConfigBytes. Only after that is a new INI saved.
 */
#include "DemoFolder.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "ConfigJournal.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "Settings.h"
#include <QDir>
#include <QFileInfo>

namespace orva {

DemoFolderResult writeDemoFolder(const QString &dir, int port)
{
    if (!QDir().mkpath(dir))
        return {DemoFolderOutcome::CannotCreate, QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(dir))};
    // This check runs before anything is written, so an existing configuration is never
    // overwritten.
    if (const QString existing = findConfigFile(dir); !existing.isEmpty())
        return {DemoFolderOutcome::ConfigExists,
                QStringLiteral("%1 already exists; not overwritten").arg(QDir::toNativeSeparators(existing))};
    const QString iniPath = QDir(dir).filePath(QStringLiteral("ORVA-CZ.INI"));
    Settings settings;
    settings.load(iniPath);
    AutomatConfig cfg = defaultDemoConfig();
    cfg.portNumber = int16_t(port);
    // A password longer than five characters is not copied, and the demonstration's own password
    // stays. A shorter one is padded with blanks to five characters.
    if (settings.servicePassword().size() <= 5)
        cfg.servicePassword = settings.servicePassword().leftJustified(5, u' ');
    const QString cfgPath = QDir(dir).filePath(QLatin1String(ConfigFileName));
    // The folder's journal starts with the configuration it was made with.
    AppContext ctx;
    ctx.home = dir;
    const journal::WriteOutcome written = writeConfigBytes(ctx, cfgPath, std::nullopt, serializeConfig({}, cfg));
    if (!written.written)
        return {DemoFolderOutcome::CannotWrite,
                QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(cfgPath), written.error)};
    // The INI is saved only when no file existed and only after AUTOMAT.CFG was written. A failed
    // configuration write therefore leaves no new INI behind.
    if (!QFileInfo::exists(iniPath))
        if (const QString why = settings.save(); !why.isEmpty())
            return {DemoFolderOutcome::CannotWrite, why};
    return {};
}

} // namespace orva
