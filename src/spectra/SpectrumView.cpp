/*
 * Runs the single spectrum window: it builds the plot, the value and integral panels and a grid of
 * buttons, then keeps them in step with the spectrum record in shown_ and the run state in ctx_.
 * Each opener calls prepareOpening, then display, then present, and some then fetch data and call
 * display again. Every change of cursor, scale, ticks or integral bounds reaches the plot through
 * redraw or a direct setter. The flags busy_, standardOpen_, seriesLocked_ and dismissing_,
 * together with the series state in ctx_, decide which buttons are enabled, which commands only
 * beep, and what closing the window does.
 */
#include "SpectrumView.h"
#include "AppContext.h"
#include "Numbers.h"
#include "SpectrumPlotWidget.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orva {

namespace {

const QString FileFilter = QStringLiteral("Data spekter(*.spk)|*.spk|Všechny soubory (*.*)|*.*");
const QString FileTitle = QStringLiteral("Načtení spekter z výsledků měření");
const QString SaveTitle = QStringLiteral("Uložení spekter do souboru");
const QString CaptionHead = QStringLiteral("Spektra : ");

// The parsed number is clamped to the int32 range before the cast, so text that parses to a huge
// value gives INT32_MAX instead of an undefined conversion; the fraction is truncated toward zero.
int boxNumber(const QLineEdit *box)
{
    return int(std::clamp<double>(double(TextToNumber(box->text())), INT32_MIN, INT32_MAX));
}

// Read-only value field: right-aligned, sunken and at least 90 pixels wide, so the numbers line up
// in the grid.
QLabel *valueLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

SpectrumView::SpectrumView(AppContext &ctx, MeasureOnePlanchet measure, QWidget *parent)
    : QWidget(parent), ctx_(ctx), measure_(std::move(measure))
{
    setWindowTitle(QStringLiteral("Spektrum"));
    buildLayout();
    redraw();
}

// Only a window that a series is waiting on (openStandard) releases that wait; dismiss clears
// standardOpen_, so a dismissed window ends nothing here.
SpectrumView::~SpectrumView()
{
    // A series must not wait for a window that is gone.
    if (standardOpen_)
        EndSpectrumWait(ctx_);
}

void SpectrumView::buildLayout()
{
    plot_ = new SpectrumPlotWidget(this);
    // The plot keeps a pointer to shown_.spectra, so each later assignment to shown_ becomes
    // visible on the next repaint without calling setSpectra again.
    plot_->setSpectra(&shown_.spectra);
    connect(plot_, &SpectrumPlotWidget::cursorMoved, this, &SpectrumView::setCursorChannel);
    connect(plot_, &SpectrumPlotWidget::cursorStep, this, &SpectrumView::stepCursor);

    scroll_ = new QScrollBar(Qt::Horizontal, this);
    // The scroll range set in prepareOpening is 0 .. channels + 1, so moving past the last channel
    // wraps the cursor back to channel 1.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) { setCursorChannel(v > channels() ? 1 : v); });

    auto *values = new QGroupBox(this);
    auto *grid = new QGridLayout(values);
    // Adds one grid row: caption, value label and, when box is not null, an editable box in column
    // 2; rows 3 to 6 pass null and have only a label.
    const auto row = [&](int r, const QString &caption, QLabel *&label, QLineEdit **box) {
        grid->addWidget(new QLabel(caption, values), r, 0);
        label = valueLabel(values);
        grid->addWidget(label, r, 1);
        if (box) {
            *box = new QLineEdit(values);
            (*box)->setMaximumWidth(80);
            (*box)->setAlignment(Qt::AlignRight);
            grid->addWidget(*box, r, 2);
        }
    };
    row(0, QStringLiteral("Čas měření [s] :"), timeLabel_, &timeBox_);
    row(1, QStringLiteral("U (hlav) [V]:"), mainLabel_, &mainBox_);
    row(2, QStringLiteral("U (vedl) [V]:"), guardLabel_, &guardBox_);
    timeBox_->setObjectName(QStringLiteral("timeBox"));
    mainBox_->setObjectName(QStringLiteral("mainHvBox"));
    guardBox_->setObjectName(QStringLiteral("guardHvBox"));
    row(3, QStringLiteral("Imp-ACO:"), acoLabel_, nullptr);
    row(4, QStringLiteral("Imp-HLA:"), hlaLabel_, nullptr);
    row(5, QStringLiteral("Imp-VED:"), vedLabel_, nullptr);
    row(6, QStringLiteral("Posl. kanál :"), lastLabel_, nullptr);

    auto *integrals = new QGroupBox(QStringLiteral("Integrál"), this);
    auto *ig = new QGridLayout(integrals);
    for (int k = 0; k < SpectrumCount; ++k) {
        auto *box = new QCheckBox(QStringLiteral("sp %1").arg(k + 1), integrals);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, Qt::black);
        pal.setColor(QPalette::Text, SpectrumPlotWidget::spectrumColour(k));
        box->setPalette(pal);
        auto *swatch = new QLabel(integrals);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #404040;")
                                  .arg(SpectrumPlotWidget::spectrumColour(k).name()));
        checks_[size_t(k)] = box;
        results_[size_t(k)] = valueLabel(integrals);
        ig->addWidget(swatch, k, 0);
        ig->addWidget(box, k, 1);
        ig->addWidget(results_[size_t(k)], k, 2);
        // Each tick change redraws at once, which is why bulk changes in prepareOpening, showFile
        // and start block these signals first.
        connect(box, &QCheckBox::toggled, this, [this] { redraw(); });
    }
    from_ = new QLineEdit(QStringLiteral("1"), integrals);
    to_ = new QLineEdit(QStringLiteral("255"), integrals);
    for (QLineEdit *e : {from_, to_}) {
        e->setMaximumWidth(70);
        e->setAlignment(Qt::AlignRight);
        // The integral window on the plot follows every keystroke; the result labels change only
        // when "Integrál" runs.
        connect(e, &QLineEdit::textChanged, this, [this] { plot_->setIntegralWindow(integralBounds(from_->text(), to_->text())); });
    }
    auto *bounds = new QHBoxLayout;
    bounds->addWidget(new QLabel(QStringLiteral("Od:"), integrals));
    bounds->addWidget(from_);
    bounds->addWidget(new QLabel(QStringLiteral("Do:"), integrals));
    bounds->addWidget(to_);
    ig->addLayout(bounds, SpectrumCount, 0, 1, 3);

    // Every button goes into buttons_ in creation order, which also sets its grid place: with four
    // per row, 11 buttons fill rows 0 to 2 and leave the last cell empty.
    const auto makeButton = [this](const QString &text, void (SpectrumView::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons_ << b;
        return b;
    };
    auto *actions = new QGridLayout;
    makeButton(QStringLiteral("Integrál"), &SpectrumView::integrate);
    scaleButton_ = makeButton(QStringLiteral("LOG"), &SpectrumView::toggleScale);
    makeButton(QStringLiteral("Tisk"), &SpectrumView::printWindow);
    makeButton(QStringLiteral("Export"), &SpectrumView::exportSpectra);
    makeButton(QStringLiteral("Nový"), &SpectrumView::newSpectra);
    makeButton(QStringLiteral("Uložit"), &SpectrumView::saveSpectra);
    makeButton(QStringLiteral("Načti"), &SpectrumView::loadSpectra);
    makeButton(QStringLiteral("START"), &SpectrumView::start);
    makeButton(QStringLiteral("STOP"), &SpectrumView::stop);
    makeButton(QStringLiteral("Pr.bod"), &SpectrumView::workingPoint);
    makeButton(QStringLiteral("Zavřít"), &SpectrumView::closeWindow);
    for (int i = 0; i < buttons_.size(); ++i)
        actions->addWidget(buttons_[i], i / 4, i % 4);

    auto *side = new QVBoxLayout;
    side->addWidget(values);
    side->addWidget(integrals);
    side->addStretch(1);
    side->addLayout(actions);

    auto *left = new QVBoxLayout;
    left->addWidget(plot_, 1);
    left->addWidget(scroll_);

    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(side, 0);
    // Done after the connections exist, so this first tick already triggers a redraw.
    checks_[0]->setChecked(true);
}

QPushButton *SpectrumView::button(const QString &text) const
{
    for (QPushButton *b : buttons_)
        if (b->text() == text)
            return b;
    // The scale button's caption switches between LOG and LIN, so the search above finds it only
    // under its current text; this fallback returns it under either name.
    return text == QStringLiteral("LIN") || text == QStringLiteral("LOG") ? scaleButton_ : nullptr;
}

int SpectrumView::channels() const { return shownChannels(ctx_.state.cfg.adcChannels); }

SpectrumFlags SpectrumView::drawnFlags() const
{
    SpectrumFlags f{};
    for (int k = 0; k < SpectrumCount; ++k)
        f[size_t(k)] = checks_[size_t(k)]->isChecked();
    return f;
}

SpectrumBoxes SpectrumView::boxes() const
{
    return {boxNumber(mainBox_), boxNumber(timeBox_), boxNumber(guardBox_)};
}

QMdiSubWindow *SpectrumView::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

void SpectrumView::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    if (QMdiSubWindow *sub = subWindow())
        sub->setWindowTitle(caption);
}

bool SpectrumView::seriesElsewhere() const
{
    // RunState falls back to idle between the commands of a series: the lock says it runs.
    return (seriesLocked_ || ctx_.state.runState == RunState::Measuring) && !standardOpen_ && !busy_;
}

bool SpectrumView::seriesLockedHere() const { return seriesLocked_ && !standardOpen_ && !busy_; }

bool SpectrumView::seriesUntilItsEnd() const
{
    // The window's lock is lifted before the series' final evaluation; the series runs on.
    return (seriesLocked_ || ctx_.state.seriesRunning) && !standardOpen_ && !busy_;
}

// Commands that would write files, measure or open dialogs call this first; during a foreign
// series they beep (500, 100) and stop there.
bool SpectrumView::refusedForSeries()
{
    if (!seriesUntilItsEnd())
        return false;
    ctx_.tone->play(500, 100);
    return true;
}

void SpectrumView::setSeriesLocked(bool locked)
{
    seriesLocked_ = locked;
    updateButtons();
}

void SpectrumView::redraw()
{
    const int n = channels();
    plot_->setChannels(n);
    plot_->setScale(scale_);
    plot_->setDrawn(drawnFlags());
    plot_->setIntegralWindow(integralBounds(from_->text(), to_->text()));
    plot_->setCursorChannel(cursor_);
    plot_->update();
}

void SpectrumView::setCursorChannel(int channel)
{
    // The lower bound is 0 rather than 1, matching the scroll bar's range; display clamps to 1 ..
    // n itself.
    cursor_ = std::clamp(channel, 0, channels());
    {
        // Blocked so that setting the scroll bar does not loop back through its valueChanged
        // handler.
        const QSignalBlocker block(scroll_);
        scroll_->setValue(cursor_);
    }
    plot_->setCursorChannel(cursor_);
    setCaption(cursorCaption(cursor_, shown_.spectra));
}

void SpectrumView::stepCursor(int step) { setCursorChannel(moveCursor(cursor_, step, channels())); }

void SpectrumView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const int step = event->modifiers() & Qt::ControlModifier ? 100 : 1;
        stepCursor(event->key() == Qt::Key_Left ? -step : step);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpectrumView::fillLabels()
{
    timeLabel_->setText(QString::number(shown_.measureTime));
    mainLabel_->setText(QString::number(shown_.mainHv));
    guardLabel_->setText(QString::number(shown_.guardHv));
    acoLabel_->setText(QString::number(shown_.impAco));
    hlaLabel_->setText(QString::number(shown_.impHlav));
    vedLabel_->setText(QString::number(shown_.impVedl));
    // Shows the count in the last displayed channel of spectrum 1; when channels() is 0 this index
    // becomes -1.
    lastLabel_->setText(QString::number(shown_.spectra[0][size_t(channels() - 1)]));
}

void SpectrumView::applyMode()
{
    const int mode = ctx_.state.spectrumMode;
    // Mode 0 shows no boxes; 1 shows the main voltage; 2 adds the guard voltage; 3 also shows the
    // measuring time.
    mainBox_->setVisible(mode >= 1 && mode <= 3);
    guardBox_->setVisible(mode == 2 || mode == 3);
    timeBox_->setVisible(mode == 3);
    updateButtons();
}

void SpectrumView::updateButtons()
{
    // Another series owns the automaton: what only shows stays, the rest waits for its end.
    const bool locked = seriesLockedHere();
    // These captions only change the view or close the window, so they stay usable while a foreign
    // series is running.
    static const QStringList kShowing{QStringLiteral("Integrál"), QStringLiteral("LOG"), QStringLiteral("LIN"),
                                      QStringLiteral("Nový"), QStringLiteral("Zavřít")};
    for (QPushButton *b : buttons_)
        b->setEnabled(!busy_ && (!locked || kShowing.contains(b->text())));
    // STOP ignores busy_, so it stays enabled while this window's own START is running.
    button(QStringLiteral("STOP"))->setEnabled(!locked);
    button(QStringLiteral("Zavřít"))->setEnabled(true);
    button(QStringLiteral("START"))->setEnabled(!busy_ && !seriesElsewhere());
}

void SpectrumView::prepareOpening(SpectrumMode mode)
{
    ctx_.state.spectrumMode = int16_t(mode);
    // One step past the last channel lets the scroll handler wrap to 1.
    scroll_->setRange(0, channels() + 1);
    for (int k = 0; k < SpectrumCount; ++k) {
        // Blocked so that resetting the ticks to spectrum 1 alone does not redraw once per box.
        const QSignalBlocker block(checks_[size_t(k)]);
        checks_[size_t(k)]->setChecked(k == 0);
    }
    // The integral bounds come from the current method's settings each time the window opens,
    // replacing what was typed before.
    const IntegralBounds w = openingIntegralWindow(ctx_.state.cfg.currentMethod, ctx_.state.cfg);
    from_->setText(QString::number(w.lower));
    to_->setText(QString::number(w.upper));
    applyMode();
}

void SpectrumView::display(const SpectrumRecord &record, const QString &caption)
{
    shown_ = record;
    // Only the spectra are replaced by the prepared display form; the time, voltages and impulse
    // counts stay as the record gives them.
    shown_.spectra = PrepareDisplay(record.spectra, ctx_.state.cfg.adcChannels);
    const int n = channels();
    fillLabels();
    // The editable boxes start from the record's values, so a later START or "Uložit" uses them
    // unless the user types new ones.
    timeBox_->setText(timeLabel_->text());
    mainBox_->setText(mainLabel_->text());
    guardBox_->setText(guardLabel_->text());
    // Integral results of the previous record would be misleading, so they are emptied.
    for (QLabel *l : results_)
        l->clear();
    // The old cursor is kept when it still fits the new channel count; for example, cursor 300
    // with 255 channels becomes 255.
    setCursorChannel(std::clamp(cursor_, 1, n));
    setCaption(caption);
    updateButtons();
    redraw();
}

void SpectrumView::present()
{
    QMdiSubWindow *sub = subWindow();
    // Asked before the window shows: its child window shows along with it.
    const bool opening = sub && !sub->isVisible();
    QWidget::show();
    if (sub) {
        QMdiArea *area = sub->mdiArea();
        sub->showNormal();
        if (opening && area) {
            const QSize free = area->viewport()->size();
            // On first opening only, the window takes at most 1100 x 580 pixels of the free area:
            // in a 1400 x 900 viewport it gets 1100 x 580 and is placed at (150, 106), centred
            // across and a third of the way down.
            const QSize size(std::min(free.width(), 1100), std::min(free.height(), 580));
            sub->resize(size);
            sub->move((free.width() - size.width()) / 2, (free.height() - size.height()) / 3);
        }
        sub->raise();
        if (area)
            area->setActiveSubWindow(sub);
    } else {
        raise();
        activateWindow();
    }
    // Focus goes to the plot so the arrow keys move the cursor at once.
    plot_->setFocus();
}

void SpectrumView::openTransfer()
{
    prepareOpening(SpectrumMode::Transfer);
    // The window first appears with empty spectra; the transferred record then replaces them
    // through a second display call.
    display(SpectrumRecord{}, QStringLiteral("Spektrum"));
    present();
    display(TransferSpectrum(ctx_), QStringLiteral("Spektrum"));
}

void SpectrumView::openFromFile()
{
    prepareOpening(SpectrumMode::File);
    display(SpectrumRecord{}, CaptionHead);
    present();
    loadSpectra();
}

void SpectrumView::openStandard()
{
    // Set before prepareOpening, so the applyMode call inside it already lets this window's
    // buttons work during the series.
    standardOpen_ = true;
    prepareOpening(SpectrumMode::Measurement);
    // Voltages and time come from the run state with an empty count set; the spectra are then
    // cleared, so the window starts blank.
    SpectrumRecord r = spectrumRecordFromState(ctx_.state, CountSet{});
    r.spectra = {};
    display(r, QStringLiteral("Spektrum"));
    present();
}

bool SpectrumView::showFile(const QString &path)
{
    // A missing path leaves the window as it is and returns false; an unreadable file returns true
    // after its warning.
    if (!QFileInfo(path).isFile())
        return false;
    // Any open view is closed first, without the CloseSpectrum of a user close, because
    // dismissing_ is set.
    dismiss();
    const SpectrumLoad load = loadSpectrumFile(path, SpectrumNameRule::Any);
    if (!load.record) {
        ctx_.dialogs->message(load.message, QString(), MsgIcon::Warning);
        return true;
    }
    // The current mode is kept; prepareOpening is still needed for the scroll range, the integral
    // window and the buttons.
    prepareOpening(SpectrumMode(ctx_.state.spectrumMode));
    for (QCheckBox *box : checks_) {
        const QSignalBlocker block(box);
        box->setChecked(true);
    }
    display(*load.record, CaptionHead + path);
    present();
    return true;
}

void SpectrumView::dismiss()
{
    // A window that is running START is never hidden from outside.
    if (busy_)
        return;
    // Makes closeEvent skip resetting the mode and skip CloseSpectrum for this programmatic close.
    dismissing_ = true;
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
    dismissing_ = false;
    // Cleared after the close, so the destructor does not later end a series wait this window no
    // longer holds.
    standardOpen_ = false;
}

void SpectrumView::closeWindow()
{
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
}

void SpectrumView::closeEvent(QCloseEvent *event)
{
    if (!dismissing_) {
        // Closing a window that only shows spectra leaves another window's series alone.
        if (seriesElsewhere() || seriesUntilItsEnd())
            ctx_.state.spectrumMode = 0;
        else
            CloseSpectrum(ctx_);
    }
    event->accept();
}

void SpectrumView::changeEvent(QEvent *event)
{
    // The base handler runs first; the refresh lets buttons catch up with a series that started or
    // ended while the window was inactive.
    QWidget::changeEvent(event);
    // A series may have started or ended since the buttons were set.
    if (event->type() == QEvent::ActivationChange)
        updateButtons();
}

void SpectrumView::integrate()
{
    // Only ticked spectra get a result label; the bounds are read from the boxes as they stand
    // now.
    const auto labels = integralLabels(shown_.spectra, drawnFlags(), integralBounds(from_->text(), to_->text()));
    for (int k = 0; k < SpectrumCount; ++k)
        results_[size_t(k)]->setText(labels[size_t(k)]);
    redraw();
}

void SpectrumView::toggleScale()
{
    scale_ = scale_ == SpectrumScale::Linear ? SpectrumScale::Log : SpectrumScale::Linear;
    scaleButton_->setText(scale_ == SpectrumScale::Linear ? QStringLiteral("LOG") : QStringLiteral("LIN"));
    redraw();
}

void SpectrumView::printOn(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The window takes the page's proportions and is printed as a picture of twice its pixels.
    const QSize old = size();
    // The window is at least 900 pixels wide and gets the page's aspect ratio: an 800-pixel window
    // and a 3000 x 2000 page give 900 x 600 and an image of 1800 x 1200.
    const int w = std::max(old.width(), 900);
    // max(1, ...) keeps a zero page width from dividing by zero.
    const QSize target(w, w * page.height() / std::max(1, page.width()));
    resize(target);
    QImage picture(target * 2, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    picture.fill(palette().color(QPalette::Window));
    render(&picture);
    // The window is resized back at once, so the user never sees the print size.
    resize(old);
    QPainter p(&printer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), page.size()), picture);
}

void SpectrumView::printWindow()
{
    if (refusedForSeries())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Without an installed printer the output goes to a PDF file; cancelling its save dialog, or
    // the print dialog, prints nothing.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString path = ctx_.dialogs->saveFile(QStringLiteral("Tisk spektra do souboru PDF"), ctx_.home,
                                                    QStringLiteral("PDF (*.pdf)|*.pdf"), 1, QStringLiteral("SPEKTRUM.pdf"));
        if (path.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    } else {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printOn(printer);
}

bool SpectrumView::confirmOverwrite(const QString &path)
{
    return !QFileInfo::exists(path) ||
           ctx_.dialogs->message(QStringLiteral("Soubor s tímto jménem již existuje. Chcete jej přepsat ?"),
                                 QStringLiteral("Pozor ..."), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void SpectrumView::exportSpectra()
{
    if (refusedForSeries())
        return;
    const auto typed = ctx_.dialogs->inputBox(QStringLiteral("Zadejte jméno souboru bez přípony (Přípona je .DAT)"),
                                              QStringLiteral("Jméno souboru"), QStringLiteral("AUTOMAT"));
    // A cancelled or empty answer exports nothing.
    if (!typed || typed->isEmpty())
        return;
    const QString path = ctx_.path(spectrumExportName(*typed));
    if (!confirmOverwrite(path))
        return;
    QString error;
    if (!writeSpectrumExport(path, shown_, channels(), &error))
        ctx_.dialogs->message(error, QStringLiteral("Chyba"), MsgIcon::Error);
}

void SpectrumView::newSpectra()
{
    // Time and voltages are kept; only the counts and the spectra are cleared.
    shown_.impAco = shown_.impHlav = shown_.impVedl = 0;
    shown_.spectra = {};
    fillLabels();
    for (QLabel *l : results_)
        l->clear();
    setCaption(CaptionHead);
    redraw();
}

void SpectrumView::saveSpectra()
{
    if (refusedForSeries())
        return;
    QString path = ctx_.dialogs->saveFile(SaveTitle, ctx_.home, FileFilter, 1, QStringLiteral("SP_"));
    if (path.isEmpty())
        return;
    // Only a name ending in SPK can be read back.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".SPK");
    if (!confirmOverwrite(path))
        return;
    SpectrumRecord record = shown_;
    const SpectrumBoxes b = boxes();
    // The boxes are saved, not the record's values, and are clamped to int16: a typed 40000 is
    // stored as 32767.
    record.measureTime = int16_t(std::clamp(b.measureTime, -32768, 32767));
    record.mainHv = int16_t(std::clamp(b.mainHv, -32768, 32767));
    record.guardHv = int16_t(std::clamp(b.guardHv, -32768, 32767));
    QString error;
    if (!saveSpectrumFile(path, record, &error))
        ctx_.dialogs->message(error, QStringLiteral("Chyba"), MsgIcon::Error);
}

void SpectrumView::loadSpectra()
{
    if (refusedForSeries())
        return;
    const QString path = ctx_.dialogs->openFile(FileTitle, ctx_.home, FileFilter, 1);
    if (path.isEmpty())
        return;
    // Unlike showFile, this uses the SPK naming rule when reading.
    const SpectrumLoad load = loadSpectrumFile(path, SpectrumNameRule::Spk);
    if (!load.record) {
        ctx_.dialogs->message(load.message, QString(), MsgIcon::Warning);
        return;
    }
    display(*load.record, CaptionHead + path);
    emit fileLoaded();
}

void SpectrumView::start()
{
    // busy_ rejects a second START while one is running, for example one reached through an event
    // processed during the measurement.
    if (busy_ || refusedForSeries() || seriesElsewhere())
        return;
    busy_ = true;
    // The buttons are disabled for the whole measurement and enabled again before its outcome is
    // handled.
    updateButtons();
    const SpectrumStart out = StartSpectrumMeasurement(ctx_, boxes(), measure_);
    busy_ = false;
    updateButtons();
    if (out.outcome == StartOutcome::Refused)
        return;
    // Read again after the measurement, because display below overwrites the boxes with the
    // record's values.
    const SpectrumBoxes typed = boxes();
    {
        // Spectrum 1 is ticked without an extra redraw, since display redraws anyway.
        const QSignalBlocker block(checks_[0]);
        checks_[0]->setChecked(true);
    }
    display(spectrumRecordFromState(ctx_.state, out.counts), windowTitle());
    // The boxes keep what was typed: the efficiency needs the whole counting time.
    timeBox_->setText(QString::number(typed.measureTime));
    mainBox_->setText(QString::number(typed.mainHv));
    guardBox_->setText(QString::number(typed.guardHv));
    // Only a completed measurement goes on to evaluate the working point.
    if (out.outcome == StartOutcome::Measured)
        workingPoint();
}

void SpectrumView::stop()
{
    // A series of a method window is stopped there, in order.
    if (refusedForSeries())
        return;
    StopSpectrum(ctx_);
}

void SpectrumView::workingPoint()
{
    if (refusedForSeries())
        return;
    // integrate fills the result labels before the working point is computed from spectrum 1 over
    // the same bounds.
    integrate();
    const int64_t first = integral(shown_.spectra[0], integralBounds(from_->text(), to_->text()));
    // The last argument says whether the window is in file mode.
    StandardWorkingPoint(ctx_, first, boxes(), ctx_.state.spectrumMode == int16_t(SpectrumMode::File));
    applyMode();
}

} // namespace orva
