/*
 * Checks two platform helpers: turning old "caption|patterns" filter strings into Qt name filters,
 * and deciding mains or battery power from a power_supply directory tree. SystemPower is pointed
 * at a temporary directory filled by addSupply, one subdirectory per supply, and each case asserts
 * its onMains result.
 */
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
    // A caption that already ends in its patterns is kept unchanged; otherwise semicolon-separated
    // patterns are joined with spaces and added in parentheses, e.g. "Výsledky" with "*.DEP;*.CSN"
    // becomes "Výsledky (*.DEP *.CSN)".
    EXPECT_EQ(qtNameFilters("Konfigurace (*.CFG)|*.CFG|Všechny soubory (*.*)|*.*"),
              (QStringList{"Konfigurace (*.CFG)", "Všechny soubory (*.*)"}));
    EXPECT_EQ(qtNameFilters("Výsledky|*.DEP;*.CSN|Vše|*.*"), (QStringList{"Výsledky (*.DEP *.CSN)", "Vše (*.*)"}));
}

// One supply of a fake /sys/class/power_supply: its files as the kernel shows them (empty: absent).
struct Supply {
    // Each field is the content of the file of that name; an empty string means the file is not
    // written.
    const char *name, *type, *status, *online, *scope;
};

void addSupply(const QDir &root, const Supply &s)
{
    root.mkpath(QString::fromLatin1(s.name));
    for (const auto &[file, value] : {std::pair{"type", s.type}, std::pair{"status", s.status},
                                      std::pair{"online", s.online}, std::pair{"scope", s.scope}}) {
        if (!*value)
            continue;
        QFile f(root.filePath(QString::fromLatin1(s.name) + u'/' + QString::fromLatin1(file)));
        // An ASSERT failure inside this void helper returns from addSupply only; the calling test
        // carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(value) + "\n");
    }
}

TEST(SystemPower, MainsOrBatteryFromTheSuppliesTheKernelShows)
{
#ifndef Q_OS_WIN
    const Supply ac{"AC", "Mains", "", "1", ""};
    const Supply acOff{"AC", "Mains", "", "0", ""};
    const Supply laptop{"BAT0", "Battery", "Discharging", "", "System"};
    const Supply laptopCharging{"BAT0", "Battery", "Charging", "", ""};
    const Supply laptopNoScope{"BAT1", "Battery", "Discharging", "", ""};
    const Supply mouse{"hidpp_battery_0", "Battery", "Discharging", "", "Device"};
    const Supply ups{"ups0", "UPS", "Discharging", "", ""};
    const Supply upsCharging{"ups0", "UPS", "Charging", "", ""};
    struct Case {
        const char *what;
        std::vector<Supply> supplies;
        bool mains;
    } cases[] = {
        {"a desktop without supplies", {}, true},
        {"a wireless mouse's battery alone", {mouse}, true},
        {"a laptop on its adapter with a wireless mouse", {ac, laptopCharging, mouse}, true},
        {"a laptop discharging although the adapter is online", {ac, laptop}, true},
        {"a laptop on its battery", {acOff, laptop, mouse}, false},
        {"a battery that names no scope", {laptopNoScope}, false},
        {"a UPS on mains", {upsCharging}, true},
        {"a UPS discharging", {ups}, false},
        {"a UPS discharging behind an online adapter", {ac, ups}, false},
    };
    for (const Case &c : cases) {
        // Names the case in any failure message, since all cases share one loop.
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const Supply &s : c.supplies)
            addSupply(root, s);
        EXPECT_EQ(SystemPower(dir.path()).onMains(), c.mains);
    }
#endif
}

} // namespace
