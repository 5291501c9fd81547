/*
 * Builds the "Měření VN" dialog: a choice of main or secondary detector, MIN, MAX and dU boxes for
 * each, and a time box, all found again by object name through box(). detectorChosen enables only
 * the chosen detector's boxes. start reads the boxes through settings(), writes back the step the
 * scan will use, and runs runHvScan synchronously with running_ set. That flag lets a second START
 * be ignored and a close during the scan stop it first. STOP and closing both go through
 * stopHvScan.
 */
#include "HvScanDialog.h"
#include "AppContext.h"
#include "Numbers.h"
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace orva {

namespace {

int wholeNumber(const QLineEdit *box)
{
    // The box text as a number, rounded to a whole int by roundHalfEven.
    return int(roundHalfEven(double(TextToNumber(box->text()))));
}

} // namespace

HvScanDialog::HvScanDialog(AppContext &ctx, PlateauModel &model, QWidget *parent)
    : QDialog(parent), ctx_(ctx), model_(model)
{
    setWindowTitle(QStringLiteral("Měření VN"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *detectors = new QGroupBox(QStringLiteral("Detektory"), this);
    auto *dl = new QHBoxLayout(detectors);
    main_ = new QRadioButton(QStringLiteral("Hlavní detektor"), detectors);
    secondary_ = new QRadioButton(QStringLiteral("Vedlejší detektor"), detectors);
    dl->addWidget(main_);
    dl->addWidget(secondary_);
    layout->addWidget(detectors);

    // Each frame names its boxes prefix plus "Min", "Max" and "Step", so settings() and
    // detectorChosen can find them. The step box always gets digit limit 0, which means any
    // length.
    auto frame = [this, layout](const QString &title, const QString &prefix, int min, int max, int step, int digits) {
        auto *box = new QGroupBox(title, this);
        auto *g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("MIN"), box), 0, 0);
        g->addWidget(numberBox(prefix + "Min", QStringLiteral("minimální hodnota VN"), min, digits), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("MAX"), box), 0, 1);
        g->addWidget(numberBox(prefix + "Max", QStringLiteral("maximální hodnota VN"), max, digits), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("dU"), box), 0, 2);
        g->addWidget(numberBox(prefix + "Step", QStringLiteral("krok při změně VN [V]"), step, 0), 1, 2);
        layout->addWidget(box);
    };
    // The main detector's MIN and MAX allow at most four characters; the guard's allow any length.
    frame(QStringLiteral("VN hlavního detektoru"), QStringLiteral("main"), 400, 1500, 11, 4);
    frame(QStringLiteral("VN vedlejšího detektoru"), QStringLiteral("guard"), 200, 1500, 13, 0);

    auto *timeBox = new QGroupBox(QStringLiteral("Čas měření"), this);
    auto *tl = new QHBoxLayout(timeBox);
    tl->addWidget(new QLabel(QStringLiteral("T="), timeBox));
    // The time box shares the validator rules, with no length limit.
    tl->addWidget(numberBox(QStringLiteral("time"), QStringLiteral("čas měření"), 10, 0));
    tl->addWidget(new QLabel(QStringLiteral("[s]"), timeBox));
    layout->addWidget(timeBox);

    auto *buttons = new QHBoxLayout;
    auto *startButton = new QPushButton(QStringLiteral("&START"), this);
    startButton->setToolTip(QStringLiteral("Start měření"));
    startButton->setDefault(true);
    auto *stopButton = new QPushButton(QStringLiteral("S&TOP"), this);
    stopButton->setToolTip(QStringLiteral("Stop měření"));
    auto *closeButton = new QPushButton(QStringLiteral("&Zavřít"), this);
    closeButton->setToolTip(QStringLiteral("zavřít okno 'Měření VN'"));
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(startButton, &QPushButton::clicked, this, &HvScanDialog::start);
    connect(stopButton, &QPushButton::clicked, this, &HvScanDialog::stop);
    // Zavřít goes through reject, so a running scan is stopped before the dialog closes.
    connect(closeButton, &QPushButton::clicked, this, &HvScanDialog::reject);
    // Only the main button's toggled signal is connected. It fires on both check and uncheck, and
    // the two buttons share a group box and exclude each other, so it covers both choices.
    connect(main_, &QRadioButton::toggled, this, &HvScanDialog::detectorChosen);
    main_->setChecked(true);
    // Called directly so the enabled boxes match the choice whether or not the signal fired.
    detectorChosen();
}

QLineEdit *HvScanDialog::numberBox(const QString &name, const QString &tip, int initial, int maxDigits)
{
    auto *box = new QLineEdit(leadingBlank(initial), this);
    box->setObjectName(name);
    box->setToolTip(tip);
    // Digits and the few signs the box always let through; the numbers start with a blank.
    const QString chars = QStringLiteral("[0-9()p=.\\-]");
    // With maxDigits 4 the pattern is an optional blank followed by up to four characters from the
    // set, so " 1500" fits and "12345" is refused. With maxDigits 0 any number of them is allowed.
    const QString pattern = maxDigits > 0 ? QStringLiteral("\\s?%1{0,%2}").arg(chars).arg(maxDigits)
                                          : QStringLiteral("\\s?%1*").arg(chars);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
    // The dialog filters each box's events, to select the text when the box gains focus.
    box->installEventFilter(this);
    return box;
}

QLineEdit *HvScanDialog::box(const char *name) const
{
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

bool HvScanDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void HvScanDialog::detectorChosen()
{
    const bool mainChosen = main_->isChecked();
    for (const char *n : {"mainMin", "mainMax", "mainStep"})
        box(n)->setEnabled(mainChosen);
    for (const char *n : {"guardMin", "guardMax", "guardStep"})
        box(n)->setEnabled(!mainChosen);
}

HvScanSettings HvScanDialog::settings() const
{
    HvScanSettings s;
    s.secondary = secondary_->isChecked();
    // Only the chosen detector's three boxes are read; the time box is shared.
    const char *prefix = s.secondary ? "guard" : "main";
    s.minimum = wholeNumber(box((QByteArray(prefix) + "Min").constData()));
    s.maximum = wholeNumber(box((QByteArray(prefix) + "Max").constData()));
    s.step = wholeNumber(box((QByteArray(prefix) + "Step").constData()));
    s.seconds = wholeNumber(box("time"));
    return s;
}

void HvScanDialog::start()
{
    // runHvScan keeps processing events, so START can be clicked again during a scan; that click
    // is ignored here.
    if (running_)
        return;
    const HvScanSettings s = settings();
    const int step = hvScanStep(s.minimum, s.maximum, s.step);
    // When the step is capped, the dU box shows the step used, e.g. 300 in a 400..1500 range
    // becomes 220; runHvScan works out the same value again.
    if (step != s.step)
        box(s.secondary ? "guardStep" : "mainStep")->setText(leadingBlank(step));
    running_ = true;
    // runHvScan shows its own messages; its result is not used here.
    runHvScan(ctx_, model_, s);
    running_ = false;
}

void HvScanDialog::stop()
{
    // Sets the run Stopped; the start() call still on the stack returns once the scan loop sees
    // it.
    stopHvScan(ctx_);
}

void HvScanDialog::reject()
{
    // Closing while a scan runs ends the scan first.
    if (running_)
        stopHvScan(ctx_);
    // The dialog closes at once; a scan stopped above ends at its next check.
    QDialog::reject();
}

} // namespace orva
