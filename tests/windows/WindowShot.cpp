// Grabs two method windows with some rows filled into PNG files (for looking at the layout).
// Usage: windows_shot OUTDIR
#include "Fakes.h"
#include "MethodWindowsWidget.h"
#include "Numbers.h"
#include <QApplication>
#include <QDir>

using namespace orva;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The output folder is the first argument, or else the working directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    setDecimalSeparator(QLatin1Char(','));
    test::TestContext tc;
    // Six planchets, one for each row filled below.
    tc.ctx.state.cfg.changerCapacity = 16;
    tc.ctx.state.cfg.planchetCount = 6;
    tc.ctx.state.cfg.currentMethod = 3;
    tc.ctx.state.cfg.windowBackColor = 0xC0C0C0;
    MethodWindows windows(tc.ctx);
    const char *codes[] = {"STA", "URA", "POZ", "VZO", "VZO", "VZO"};
    for (int id : {3, 8}) {
        MethodWindow *w = windows.window(id);
        SampleTable &t = w->table();
        // Row r takes codes[r - 1], so rows 1 to 6 read STA, URA, POZ, VZO, VZO, VZO.
        for (int r = 1; r <= 6; ++r) {
            t.setText(r, 1, QString::fromLatin1(codes[r - 1]));
            t.setText(r, 2, QStringLiteral("V-%1").arg(r));
            t.setText(r, 3, QStringLiteral("popis vzorku v misce č.%1").arg(r));
            t.setText(r, 4, QStringLiteral("600"));
            t.setText(r, 5, QStringLiteral("2"));
            // Column 10 gets 1200 + 37r: 1237 in row 1, up to 1422 in row 6.
            t.setText(r, 10, QString::number(1200 + 37 * r));
        }
        w->setWindowTitle(w->description().caption);
        w->showExpectedEnd();
        w->resize(1100, 330);
        w->show();
        // Runs pending layout and paint events so the grab sees the window as laid out.
        QApplication::processEvents();
        // Writes window_3.png and window_8.png into the output folder.
        w->grab().save(QDir(out).filePath(QStringLiteral("window_%1.png").arg(id)));
    }
    return 0;
}
