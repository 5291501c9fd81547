/*
 * Loads the small text fixtures that the method tests share. NAME.txt gives the method id, the row
 * and column counts, cfg lines and row lines. Cfg lines go through setConfigValue into the
 * caller's AutomatConfig as soon as they are read. Row lines are collected and turned into a
 * SampleTable by tableFrom and applyRow only after the whole file is read, so "rows" and "columns"
 * may come after the row lines. NAME.expected, when it opens, adds (row, column) to text entries.
 * Because cfg values are written into the caller's configuration during loading, settings the
 * caller changes after loading override the fixture's.
 */
#include "MethodFixture.h"
#include <QFile>
#include <QStringList>

namespace orva::test {

bool setConfigValue(AutomatConfig &cfg, const QString &name, float value)
{
    // Built once. Each fixture name maps to a float member of AutomatConfig, which is assigned
    // through the member pointer.
    static const std::map<QString, float AutomatConfig::*> floats = {
        {"quantileAlpha", &AutomatConfig::quantileAlpha}, {"quantileBeta", &AutomatConfig::quantileBeta},
        {"chemicalYield", &AutomatConfig::chemicalYield}, {"p4UraniumMass", &AutomatConfig::p4UraniumMass},
        {"p4UraniumActivity", &AutomatConfig::p4UraniumActivity}, {"po210TracerActivity", &AutomatConfig::po210TracerActivity},
        {"p5Efficiency", &AutomatConfig::p5Efficiency}, {"p5UraniumMass", &AutomatConfig::p5UraniumMass},
        {"p5UraniumActivity", &AutomatConfig::p5UraniumActivity}, {"trevTime", &AutomatConfig::trevTime},
        {"trevCounts", &AutomatConfig::trevCounts}, {"trevEfficiency", &AutomatConfig::trevEfficiency},
        {"betaEfficiency", &AutomatConfig::betaEfficiency}, {"kclMass", &AutomatConfig::kclMass},
        {"kclActivity", &AutomatConfig::kclActivity}, {"pb210Efficiency", &AutomatConfig::pb210Efficiency},
        {"radiumEfficiency", &AutomatConfig::radiumEfficiency}, {"radiumBackgroundRate", &AutomatConfig::radiumBackgroundRate},
        {"radiumBackgroundTime", &AutomatConfig::radiumBackgroundTime}};
    // Flags as the file keeps them: -1 set, 0 not.
    static const std::map<QString, bool AutomatConfig::*> flags = {
        {"reportPerStandard", &AutomatConfig::reportPerStandard}, {"waitForOperator", &AutomatConfig::waitForOperator},
        {"waitForOperatorAlpha", &AutomatConfig::waitForOperatorAlpha}};
    if (auto f = floats.find(name); f != floats.end()) {
        cfg.*(f->second) = value;
        return true;
    }
    if (auto f = flags.find(name); f != flags.end()) {
        // Any nonzero value sets the flag, so the file's -1 and a plain 1 both mean set.
        cfg.*(f->second) = value != 0;
        return true;
    }
    if (name.startsWith(QLatin1String("uncertainty"))) {
        // Takes the text after the eleven-letter "uncertainty" prefix. For example, "uncertainty4"
        // sets methodUncertainty[3]. A suffix outside 1..6, or one that is not a number (toInt
        // gives 0), falls through to false.
        const int i = name.mid(11).toInt();
        if (i >= 1 && i <= 6) {
            cfg.methodUncertainty[size_t(i - 1)] = value;
            return true;
        }
    }
    return false;
}

static void applyRow(SampleTable &t, const QString &rest)
{
    // The first part is the row number. Each later part is "column text". A part without a space
    // sets that column, read from the whole part, to empty text. For example, "2 | 4 1000 | 5"
    // sets (2,4) to "1000" and (2,5) to empty.
    const QStringList parts = rest.split(QStringLiteral(" | "));
    const int row = parts.value(0).toInt();
    for (int i = 1; i < parts.size(); ++i) {
        const int sp = parts[i].indexOf(u' ');
        t.setText(row, parts[i].left(sp).toInt(), sp < 0 ? QString() : parts[i].mid(sp + 1));
    }
}

SampleTable tableFrom(int rows, int columns, const QStringList &rowLines)
{
    SampleTable t;
    // One extra row because row 0 is the header and planchet rows count from 1.
    t.resize(rows + 1, columns);
    for (const QString &l : rowLines)
        applyRow(t, l);
    return t;
}

bool loadMethodFixture(const QString &name, AutomatConfig &cfg, MethodFixture &out, QString *error)
{
    QFile f(QStringLiteral(METHOD_FIXTURES "/") + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no fixture ") + name;
        return false;
    }
    int columns = 0;
    QStringList rowLines;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Whitespace-only lines count as empty. Other lines keep their leading spaces, so an
        // indented line has an empty key and matches no keyword.
        const QString line = raw.trimmed().isEmpty() ? QString() : raw;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const int sp = line.indexOf(u' ');
        const QString key = line.left(sp), rest = line.mid(sp + 1);
        if (key == QLatin1String("method"))
            out.method = rest.toInt();
        else if (key == QLatin1String("rows"))
            out.rows = rest.toInt();
        else if (key == QLatin1String("columns"))
            columns = rest.toInt();
        else if (key == QLatin1String("cfg")) {
            const QStringList kv = rest.split(u' ');
            // An unknown setting records the error but neither stops the load nor makes it return
            // false. Only the last unknown name stays in the error.
            if (!setConfigValue(cfg, kv.value(0), kv.value(1).toFloat()) && error)
                *error = QStringLiteral("unknown setting ") + kv.value(0);
        } else if (key == QLatin1String("row"))
            rowLines << rest;
    }
    // Built only after every line has been read, so the rows and columns values are final here.
    out.table = tableFrom(out.rows, columns, rowLines);
    QFile e(QStringLiteral(METHOD_FIXTURES "/") + name + QStringLiteral(".expected"));
    if (e.open(QIODevice::ReadOnly)) {
        // Tab-separated row, column and text. Any line with another field count, including a
        // trailing empty one, is skipped, so the text may hold spaces but not tabs.
        for (const QString &line : QString::fromUtf8(e.readAll()).split(u'\n')) {
            const QStringList p = line.split(u'\t');
            if (p.size() == 3)
                out.expected[{p[0].toInt(), p[1].toInt()}] = p[2];
        }
    }
    // A missing .expected file is not an error here; callers that need it check that expected is
    // nonempty.
    return true;
}

} // namespace orva::test
