#pragma once
// A program folder for the headless commands on a method fixture (fixtures/NAME.txt): its
// AUTOMAT.CFG holds the fixture's constants, its ORVA-CZ.INI asks for a decimal comma, and the
// fixture's table lies beside them as a result file.
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "MethodFixture.h"
#include "ResultText.h"
#include "Settings.h"
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace orva::test {

struct Home {
    QTemporaryDir dir;
    MethodFixture fx;
    QString input;
    explicit Home(const char *fixture, const std::function<void(AutomatConfig &)> &change = {})
    {
        AutomatConfig cfg = defaultDemoConfig();
        EXPECT_TRUE(loadMethodFixture(QString::fromLatin1(fixture), cfg, fx));
        if (change)
            change(cfg);
        EXPECT_TRUE(writeFileAtomically(dir.filePath("AUTOMAT.CFG"), serializeConfig({}, cfg)));
        Settings s;
        s.load(dir.filePath("ORVA-CZ.INI"));
        s.setDecimalSeparator(QStringLiteral(","));
        EXPECT_TRUE(s.save().isEmpty());
        input = dir.filePath("table.txt");
        EXPECT_TRUE(writeFileAtomically(input, encodeResultText(fx.table, fx.method, 1, "13.12.2026 08:00")));
    }
    // "evaluate" (or another command on the same file) with the method and the folder.
    QStringList args(const QStringList &more, const QString &command = QStringLiteral("evaluate")) const
    {
        return QStringList{command, input, "--method", QString::number(fx.method), "--home", dir.path()} + more;
    }
};

} // namespace orva::test
