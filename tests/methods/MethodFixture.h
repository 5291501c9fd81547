#pragma once
// A method table described in the small text form of tests/methods/fixtures/*.txt: the method,
// the table size, configuration values and the cells of each row.
#include "AutomatConfig.h"
#include "SampleTable.h"
#include <QString>
#include <map>

namespace orva::test {

struct MethodFixture {
    int method = 0;
    int rows = 0;
    SampleTable table;
    std::map<std::pair<int, int>, QString> expected;   // (row, column) -> text after the evaluation
};

// Sets a configuration field by the name the fixtures use; false for an unknown name.
bool setConfigValue(AutomatConfig &cfg, const QString &name, float value);
// Reads NAME.txt (and NAME.expected when present) into 'out', applying the cfg lines to 'cfg'.
bool loadMethodFixture(const QString &name, AutomatConfig &cfg, MethodFixture &out, QString *error = nullptr);
// A table of 'rows' planchet rows: "row | col text | col text" lines, as in the fixture files.
SampleTable tableFrom(int rows, int columns, const QStringList &rowLines);

} // namespace orva::test
