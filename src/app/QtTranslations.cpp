#include "QtTranslations.h"
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orva {

bool installCzechQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Linux distributions ship qtbase_cs.qm; windeployqt merges the catalogues a program needs
    // into qt_cs.qm beside it.
    if (!translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        && !translator->load(QLocale(QLocale::Czech), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace orva
