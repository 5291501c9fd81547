#pragma once
// "Kontrola kvality": the control charts of background and efficiency per method and detector
// from the result files under the program folder, with the reference period the user picks, the
// signals of the run rules, the dispersion of repeated cycles and the files that could not be
// read. It only reads; the report can be saved as CSV or PDF.
#include "QcReport.h"
#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QTableWidget;
class QPushButton;

namespace orva {
class AppContext;
}

namespace orva::qa {

class ControlChartView;

class QualityControlWindow : public QWidget {
    Q_OBJECT
public:
    explicit QualityControlWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Reads the folder again with the chosen method and period.
    void reload();
    // Recomputes the charts for the chosen reference period (no reading).
    void applyReference();
    void setPeriod(const QDate &from, const QDate &to);
    void setReference(const QDate &from, const QDate &to);
    void selectSeries(int index);
    // Asks for a file (.csv or .pdf) and writes the report.
    void saveReport();
    // "Deník souboru…": asks for a file of the program folder and shows its journal.
    void chooseJournalFile();
    void showJournalOf(const QString &path);

    const Report &report() const { return report_; }
    QListWidget *seriesList() const { return list_; }
    QTableWidget *signalTable() const { return signals_; }
    QTableWidget *dispersionTable() const { return dispersion_; }
    QListWidget *problemList() const { return problems_; }
    QTableWidget *journalTable() const { return journal_; }
    QLabel *journalSummary() const { return journalSummary_; }
    ControlChartView *chartView() const { return chart_; }

private:
    void fillLists();
    HistoryOptions options() const;
    AppContext &ctx_;
    History history_;
    Report report_;
    QComboBox *method_;
    QDateEdit *from_, *to_, *refFrom_, *refTo_;
    QListWidget *list_;
    ControlChartView *chart_;
    QTableWidget *signals_, *dispersion_;
    QListWidget *problems_;
    QLabel *summary_;
    QTableWidget *journal_;
    QLabel *journalSummary_;
};

// The window of the main menu's "Kontrola kvality": created when 'window' holds none, raised.
void showQualityControl(AppContext &ctx, QWidget *mainWindow, QPointer<QualityControlWindow> &window);

} // namespace orva::qa
