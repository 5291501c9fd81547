#include "FileFilter.h"
#include "SystemPower.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;

namespace {

TEST(FileFilter, OldFilterStringsBecomeQtNameFilters)
{
    EXPECT_EQ(qtNameFilters("Konfigurace (*.CFG)|*.CFG|Všechny soubory (*.*)|*.*"),
              (QStringList{"Konfigurace (*.CFG)", "Všechny soubory (*.*)"}));
    EXPECT_EQ(qtNameFilters("Výsledky|*.DEP;*.CSN|Vše|*.*"), (QStringList{"Výsledky (*.DEP *.CSN)", "Vše (*.*)"}));
}

void supply(const QDir &root, const QString &name, const QByteArray &type, const QByteArray &status)
{
    root.mkpath(name);
    QFile t(root.filePath(name + "/type"));
    t.open(QIODevice::WriteOnly);
    t.write(type + "\n");
    if (!status.isEmpty()) {
        QFile s(root.filePath(name + "/status"));
        s.open(QIODevice::WriteOnly);
        s.write(status + "\n");
    }
}

TEST(SystemPower, OnMainsUnlessABatteryOrAUpsDischarges)
{
#ifndef Q_OS_WIN
    QTemporaryDir dir;
    const QDir root(dir.path());
    EXPECT_TRUE(SystemPower(dir.path()).onMains());   // a desktop without supplies
    supply(root, "AC", "Mains", "");
    supply(root, "BAT0", "Battery", "Charging");
    EXPECT_TRUE(SystemPower(dir.path()).onMains());
    supply(root, "BAT1", "Battery", "Discharging");
    EXPECT_FALSE(SystemPower(dir.path()).onMains());

    QTemporaryDir desk;
    const QDir deskRoot(desk.path());
    supply(deskRoot, "ups0", "UPS", "Charging");
    EXPECT_TRUE(SystemPower(desk.path()).onMains());
    supply(deskRoot, "ups0", "UPS", "Discharging");
    EXPECT_FALSE(SystemPower(desk.path()).onMains());
#endif
}

} // namespace
