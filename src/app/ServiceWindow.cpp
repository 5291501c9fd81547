/*
 * Builds the frameless modal service dialog. It lays out eleven radio options taken from
 * serviceOptions() in two columns, a column of command buttons and a chamber group, and every
 * button forwards to the ServiceMode held in mode_. The ON and OFF clicks change that mode and
 * then call refresh(), so the enabled state of options and buttons follows what mode_ allows. Ok
 * sends the index of the checked option. Esc and the close button both go through reject(), which
 * refuses to close while mode_ does not allow it.
 */
#include "ServiceWindow.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orva {

ServiceWindow::ServiceWindow(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), mode_(ctx)
{
    setWindowTitle(QStringLiteral("SERVISNÍ PŘÍKAZY PRO MECHANIKU ORVA"));
    setModal(true);
    setObjectName(QStringLiteral("serviceWindow"));
    setStyleSheet(QStringLiteral("#serviceWindow { border: 2px solid rgb(0,0,128); }"));

    auto *heading = new QLabel(QStringLiteral("SERVIS ORVA"), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("background: rgb(0,0,160); color: white; font-weight: bold; padding: 6px;"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);

    auto *optionsFrame = new QGroupBox(this);
    auto *grid = new QGridLayout(optionsFrame);
    // Precondition: serviceOptions() has at least eleven entries. Options 0 to 5 fill the first
    // column and 6 to 10 the second; for example, option 7 goes to row 7 % 6 = 1, column 7 / 6 =
    // 1.
    for (int i = 0; i < 11; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(serviceOptions()[size_t(i)].caption), optionsFrame);
        grid->addWidget(options_[i], i % 6, i / 6);
    }
    // Radio buttons sharing a parent are exclusive, so once the first is checked there is always
    // an index for the Ok handler to find.
    options_[0]->setChecked(true);

    on_ = new QPushButton(QStringLiteral("Servisní mód ON"), this);
    off_ = new QPushButton(QStringLiteral("Servisní mód OFF"), this);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    close_ = new QPushButton(QStringLiteral("&Zavřít"), this);
    auto *commands = new QVBoxLayout;
    for (QPushButton *b : {on_, off_, ok_})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(close_);

    auto *chamberFrame = new QGroupBox(QStringLiteral("Měřící komora"), this);
    evacuate_ = new QPushButton(QStringLiteral("Vyčerpat komoru"), chamberFrame);
    fill_ = new QPushButton(QStringLiteral("Napustit komoru"), chamberFrame);
    auto *chamber = new QHBoxLayout(chamberFrame);
    chamber->addWidget(evacuate_);
    chamber->addWidget(fill_);

    auto *middle = new QHBoxLayout;
    middle->addWidget(optionsFrame, 1);
    middle->addLayout(commands);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle);
    layout->addWidget(chamberFrame);

    // In a QDialog push buttons are auto-default, so Enter would click whichever has focus;
    // turning that off keeps Enter from starting a command such as evacuating the chamber.
    for (QPushButton *b : {on_, off_, ok_, close_, evacuate_, fill_})
        b->setAutoDefault(false);
    connect(on_, &QPushButton::clicked, this, [this] {
        mode_.switchOn();
        refresh();
    });
    connect(off_, &QPushButton::clicked, this, [this] {
        mode_.switchOff();
        refresh();
    });
    // Only sends the first checked index; it does not call refresh(), so the enabled states stay
    // as they were.
    connect(ok_, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 11; ++i)
            if (options_[i]->isChecked()) {
                mode_.send(i);
                break;
            }
    });
    // Routing the button through reject() gives it the same guard as Esc.
    connect(close_, &QPushButton::clicked, this, &ServiceWindow::reject);
    connect(evacuate_, &QPushButton::clicked, this, [this] { mode_.chamber(ChamberStep::Evacuate); });
    connect(fill_, &QPushButton::clicked, this, [this] { mode_.chamber(ChamberStep::Fill); });
    // Sets the initial enabled states from mode_ before the dialog is first shown.
    refresh();
}

// Nothing else updates the enabled states, so this must run after every change to mode_.
void ServiceWindow::refresh()
{
    for (int i = 0; i < 11; ++i)
        options_[i]->setEnabled(mode_.optionEnabled(i));
    on_->setEnabled(mode_.onEnabled());
    off_->setEnabled(mode_.offEnabled());
    ok_->setEnabled(mode_.okEnabled());
    close_->setEnabled(mode_.closeEnabled());
}

// While closeEnabled() is false the dialog stays open. Otherwise mode_.close() runs first, and
// only then does QDialog::reject() hide the dialog with the Rejected result.
void ServiceWindow::reject()
{
    if (!mode_.closeEnabled())
        return;
    mode_.close();
    QDialog::reject();
}

} // namespace orva
