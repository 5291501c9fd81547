#pragma once
// A small program folder with a history of result files for the quality-control tests:
//   BETA/A1.BET  02.03.2026  POZ 310 counts in 2 × 1000 s (cycles 150, 160), KCL 1190 in 1000 s,
//                            VZO 3000 in 3 × 1000 s (cycles 1000, 1200, 800: far too wide);
//                            A1.KOM: data blocks of the proportional detector
//   BETA/A2.BET  09.03.2026  POZ 150 in 1000 s, KCL 1400 in 1000 s, POZ not measured; A2.KOM likewise
//   BETA/B1.BET  16.03.2026  POZ 900 in 1000 s; no log: detector unknown
//   BETA/broken.BET          not a result file;  BETA/late.BET  a stamp that is no date
//   BETA/notes.txt           not a result file of the method: not looked at
//   CSN_B/U1.CSN 04.03.2026  POZ 100 in 1000 s, URA 600 in 1000 s; U1.KOM: scintillation detector
// KCl standard 0.2 g · 14.5 Bq/g = 2.9 Bq; uranium standard 0.1 g · 25 Bq/g = 2.5 Bq.
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "MethodRegistry.h"
#include "ResultText.h"
#include <QDir>
#include <QTemporaryDir>
#include <map>

namespace orva::test {

struct QcFolder {
    QTemporaryDir dir;
    AutomatConfig cfg = defaultDemoConfig();

    QcFolder()
    {
        cfg.kclMass = 0.2f;
        cfg.kclActivity = 14.5f;
        cfg.betaEfficiency = 0.4f;
        cfg.p5UraniumMass = 0.1f;
        cfg.p5UraniumActivity = 25;
        cfg.p5Efficiency = 0.2f;
        write("AUTOMAT.CFG", serializeConfig({}, cfg));
        // Columns of both methods: 1 code, 4 t, 5 n, 10 N, 15.. cycles.
        result(5, "BETA/A1.BET", "02.03.2026 09:00",
               {{"POZ", "1000", "2", "310", "150", "160"}, {"KCL", "1000", "1", "1190"}, {"VZO", "1000", "3", "3000", "1000", "1200", "800"}});
        log("BETA/A1.KOM", 2);
        result(5, "BETA/A2.BET", "09.03.2026 09:00", {{"POZ", "1000", "1", "150"}, {"KCL", "1000", "1", "1400"}, {"POZ", "1000", "1", ""}});
        log("BETA/A2.KOM", 2);
        result(5, "BETA/B1.BET", "16.03.2026 09:00", {{"POZ", "1000", "1", "900"}});
        write("BETA/broken.BET", QByteArray("\x01\x02garbage", 9));
        result(5, "BETA/late.BET", "dnes odpoledne", {{"POZ", "1000", "1", "100"}});
        write("BETA/notes.txt", "POZ 1000 1 100\r\n");
        result(3, "CSN_B/U1.CSN", "04.03.2026 10:30", {{"POZ", "1000", "1", "100"}, {"URA", "1000", "1", "600"}});
        log("CSN_B/U1.KOM", 1);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Rows as {code, t, n, N, cycle 1, …}; notes by row into column 3.
    void result(int method, const QString &name, const QString &stamp, const std::vector<QStringList> &rows,
                const std::map<int, QString> &notes = {})
    {
        SampleTable t;
        t.resize(int(rows.size()) + 1, int(methodDescription(method)->columns.size()));
        for (int r = 1; r <= int(rows.size()); ++r) {
            const QStringList &v = rows[size_t(r - 1)];
            t.setText(r, 0, QString::number(r));
            const int columns[] = {1, 4, 5, 10, 15, 16, 17, 18, 19};
            for (int i = 0; i < v.size(); ++i)
                t.setText(r, columns[i], v[i]);
        }
        for (const auto &[row, note] : notes)
            t.setText(row, 3, note);
        write(name, encodeResultText(t, method, 1, stamp));
    }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        writeFileAtomically(path(name), bytes);
    }
    // A communication log as the program keeps it: commands, short answers, and the data block
    // (1036 bytes, logged shortened) whose second byte names the detector.
    void log(const QString &name, int detector)
    {
        const QByteArray end = " 02-03-2026 09:00:00 \r\r\n";
        QByteArray text = "PC -> AUTOMAT :5 0 0 " + end + "AUTOMAT -> PC :15 " + end + "PC -> AUTOMAT :7 0 0 " + end;
        QByteArray block = "AUTOMAT -> PC :0 " + QByteArray::number(detector) + " ";
        for (int i = 2; i < 20; ++i)
            block += "0 ";
        block += " ... ";
        for (int i = 0; i < 21; ++i)
            block += "7 ";
        text += block + end;
        write(name, text);
    }
};

} // namespace orva::test
