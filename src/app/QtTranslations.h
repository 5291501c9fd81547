#pragma once
// Qt's own texts (file dialogs, standard buttons, input boxes) in Czech.
#include <QCoreApplication>

namespace orva {

// Loads Qt's Czech translations as installed with Qt (Debian: qt6-translations-l10n, which the
// set-up script installs). False when they are not there: Qt's texts then stay English.
bool installCzechQtTranslations(QCoreApplication &app);

} // namespace orva
