// Not a test: writes a demonstration history into a program folder through the program's own
// result-file writer, for looking at the "Kontrola kvality" window, and optionally grabs the window
// into a PNG.
//   qa_demo_history DIR [--shot FILE.png]
// Ninety days of ČSN 75 7612 series on the proportional detector (background 0.05 /s that drifts
// up to 0.075 /s over the last three weeks; KCl standard of 2.9 Bq at efficiency 0.38) and of
// ČSN 75 7611 §5 series on the scintillation detector (uranium standard, efficiency 0.20 dropping
// by a fifth in the last weeks), each with its communication log; one damaged file.
#include "AppContext.h"
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "MethodRegistry.h"
#include "QualityControlWindow.h"
#include "ResultText.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <random>

using namespace orva;

namespace {

std::mt19937 rng(11929);

long poisson(double mean)
{
    return std::poisson_distribution<long>(mean)(rng);
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeFileAtomically(path, bytes);
}

QByteArray log(int detector, const QDateTime &when)
{
    const QByteArray end = " " + when.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss")).toLatin1() + " \r\r\n";
    QByteArray block = "AUTOMAT -> PC :0 " + QByteArray::number(detector) + " ";
    for (int i = 2; i < 20; ++i)
        block += QByteArray::number(int(rng() % 4)) + " ";
    block += " ... ";
    for (int i = 0; i < 21; ++i)
        block += QByteArray::number(int(rng() % 256)) + " ";
    return "PC -> AUTOMAT :5 0 0 " + end + "AUTOMAT -> PC :15 " + end + "PC -> AUTOMAT :7 0 0 " + end + block + end;
}

// A row measured for n cycles of t seconds at the given rate: the cycle counts and their sum.
void measure(SampleTable &t, int row, const char *code, int seconds, int cycles, double rate)
{
    t.setText(row, 0, QString::number(row));
    t.setText(row, 1, QString::fromLatin1(code));
    t.setText(row, 4, QString::number(seconds));
    t.setText(row, 5, QString::number(cycles));
    long sum = 0;
    for (int k = 1; k <= cycles; ++k) {
        const long c = poisson(rate * seconds);
        t.setText(row, 14 + k, QString::number(c));
        sum += c;
    }
    t.setText(row, 10, QString::number(sum));
}

void series(const QString &home, int method, const QDateTime &when, double background, const char *standard,
            double standardRate, int detector)
{
    const MethodDescription *d = methodDescription(method);
    SampleTable t;
    t.resize(10, int(d->columns.size()));
    measure(t, 1, "POZ", 1800, 2, background);
    measure(t, 2, "POZ", 1800, 2, background);
    measure(t, 3, standard, 600, 1, standardRate + background);
    for (int r = 4; r <= 9; ++r) {
        measure(t, r, "VZO", 1800, 1, background + 0.02 * r);
        t.setText(r, 8, QStringLiteral("0.5"));
    }
    const QString name = QStringLiteral("%1/%2").arg(d->resultFolder, when.toString(QStringLiteral("ddMMhhmm")));
    write(QDir(home).filePath(name + d->extension), encodeResultText(t, method, 1, when.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    write(QDir(home).filePath(name + QStringLiteral(".KOM")), log(detector, when));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: qa_demo_history DIR [--shot FILE.png]\n");
        return 2;
    }
    const QString home = QDir(args[0]).absolutePath();
    AutomatConfig cfg = defaultDemoConfig();
    cfg.kclMass = 0.2f;
    cfg.kclActivity = 14.5f;
    cfg.p5UraniumMass = 0.1f;
    cfg.p5UraniumActivity = 25;
    if (!QFileInfo::exists(QDir(home).filePath(QStringLiteral("AUTOMAT.CFG"))))
        write(QDir(home).filePath(QStringLiteral("AUTOMAT.CFG")), serializeConfig({}, cfg));

    const QDateTime start(QDate(2026, 9, 1), QTime(8, 30));
    for (int day = 0; day < 90; day += 2) {
        const QDateTime when = start.addDays(day).addSecs(60 * (day % 7));
        const double bg = 0.05 * (day >= 69 ? 1 + 0.5 * (day - 69) / 21.0 : 1.0);
        series(home, 5, when, bg, "KCL", 0.38 * 2.9, 2);
        if (day % 4 == 0) {
            const double eff = day >= 72 ? 0.16 : 0.20;
            series(home, 3, when.addSecs(3 * 3600), 0.004, "URA", eff * 2.5, 1);
        }
    }
    write(QDir(home).filePath(QStringLiteral("BETA/poskozeny.BET")), QByteArray("\x02\x00poskozeno", 11));
    std::printf("history written to %s\n", qPrintable(home));

    if (args.size() == 3 && args[1] == QLatin1String("--shot")) {
        AppContext ctx;
        ctx.home = home;
        ctx.state.cfg = cfg;
        ctx.dialogs = std::make_unique<StderrDialogs>();
        qa::QualityControlWindow w(ctx);
        w.setReference(start.date(), start.date().addDays(59));
        w.applyReference();
        // The series with the most signals.
        int most = 0;
        for (int i = 0; i < int(w.report().series.size()); ++i)
            if (w.report().series[size_t(i)].chart.alarms() > w.report().series[size_t(most)].chart.alarms())
                most = i;
        w.seriesList()->setCurrentRow(most);
        w.show();
        QTimer::singleShot(500, &app, [&] {
            w.grab().save(args[2]);
            app.quit();
        });
        return app.exec();
    }
    return 0;
}
