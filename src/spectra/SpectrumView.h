#pragma once
// SpectrumView ("Spektrum"): the spectrum window. Shows up to five spectra with a cursor, integrates
// between two channels, prints, exports, saves and loads spectrum files, and measures one planchet
// whose spectrum gives a standard's efficiency. One window for the whole program; inside the main
// window it lives in a child window, which the opening calls show.
#include "SpectrumCommands.h"
#include "SpectrumDisplay.h"
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPrinter;
class QPushButton;
class QScrollBar;

namespace orva {

class AppContext;
class SpectrumPlotWidget;

class SpectrumView : public QWidget {
    Q_OBJECT
public:
    // measure: the one-planchet measurement "START" runs.
    SpectrumView(AppContext &ctx, MeasureOnePlanchet measure, QWidget *parent = nullptr);
    ~SpectrumView() override;

    // The openers, each with its window mode.
    void openTransfer();                    // service menu "&4-Přenos dat do PC"
    void openFromFile();                    // service menu "Spektrum": file mode, "Načti" at once
    void openStandard();                    // the spectrum standard of a series row
    // The repeat-results dialog's "Spektra": the file's five spectra, all drawn. False when the
    // file is missing (the dialog says so); a file that cannot be read is reported here.
    bool showFile(const QString &path);
    // Hides the window without the stop of "Zavřít" (nothing happens while it measures).
    void dismiss();
    bool busy() const { return busy_; }
    // A series runs in a method window: outside its standard this window only shows and
    // integrates; nothing here measures, stops, writes the configuration or opens a dialog.
    void setSeriesLocked(bool locked);
    bool waitingForStandard() const { return standardOpen_; }

    // The buttons.
    void integrate();          // "Integrál"
    void toggleScale();        // "LIN" / "LOG"
    void printWindow();        // "Tisk": printer, or a PDF file without one
    void exportSpectra();      // "Export"
    void newSpectra();         // "Nový"
    void saveSpectra();        // "Uložit"
    void loadSpectra();        // "Načti"
    void start();              // "START"
    void stop();               // "STOP"
    void workingPoint();       // "Pr.bod"
    void closeWindow();        // "Zavřít"

    // Renders the window, resized to the page's proportions, onto a landscape page.
    void printOn(QPrinter &printer);

    // For the owner and the tests.
    int cursorChannel() const { return cursor_; }
    void setCursorChannel(int channel);
    SpectrumScale scale() const { return scale_; }
    const SpectrumRecord &shown() const { return shown_; }
    SpectrumPlotWidget *plot() const { return plot_; }
    QCheckBox *spectrumBox(int k) const { return checks_[size_t(k)]; }
    QLabel *integralLabel(int k) const { return results_[size_t(k)]; }
    QLineEdit *fromBox() const { return from_; }
    QLineEdit *toBox() const { return to_; }
    QPushButton *button(const QString &text) const;

signals:
    // A spectrum file was read by "Načti": the repeat-results dialog closes.
    void fileLoaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void present();
    void prepareOpening(SpectrumMode mode);
    void display(const SpectrumRecord &record, const QString &caption);
    void fillLabels();
    void applyMode();
    void updateButtons();
    void redraw();
    void setCaption(const QString &caption);
    void stepCursor(int step);
    SpectrumFlags drawnFlags() const;
    SpectrumBoxes boxes() const;
    int channels() const;
    bool seriesElsewhere() const;
    bool seriesLockedHere() const;
    bool seriesUntilItsEnd() const;
    bool refusedForSeries();
    bool confirmOverwrite(const QString &path);
    QMdiSubWindow *subWindow() const;

    AppContext &ctx_;
    MeasureOnePlanchet measure_;
    SpectrumRecord shown_;          // the display array and the values of the labels
    int cursor_ = 1;
    SpectrumScale scale_ = SpectrumScale::Linear;
    bool busy_ = false;             // "START" is measuring
    bool standardOpen_ = false;     // a series waits for the standard in this window
    bool dismissing_ = false;
    bool seriesLocked_ = false;

    SpectrumPlotWidget *plot_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QLabel *timeLabel_ = nullptr, *mainLabel_ = nullptr, *guardLabel_ = nullptr;
    QLabel *acoLabel_ = nullptr, *hlaLabel_ = nullptr, *vedLabel_ = nullptr, *lastLabel_ = nullptr;
    QLineEdit *timeBox_ = nullptr, *mainBox_ = nullptr, *guardBox_ = nullptr;
    std::array<QCheckBox *, SpectrumCount> checks_{};
    std::array<QLabel *, SpectrumCount> results_{};
    QLineEdit *from_ = nullptr, *to_ = nullptr;
    QPushButton *scaleButton_ = nullptr;
    QList<QPushButton *> buttons_;
};

} // namespace orva
