/*
 * Builds the port dialog, presets it from the port's current settings, and on OK passes the chosen
 * port number and a composed settings text to applyPortChoice. The port list's index is the port
 * number, index 0 meaning no port, and the device label follows the list. Speed, data bits, parity
 * and stop bits can be changed only while the service password holds; that is checked when the
 * dialog is built and again each time it becomes active.
 */
#include "PortDialog.h"
#include "ConfigFile.h"
#include "Link.h"
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {
namespace {

QComboBox *makeList(const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

void select(QComboBox *c, const QString &text)
{
    c->setCurrentIndex(c->findText(text));   // -1 (nothing chosen) when the text is not offered
}

} // namespace

PortDialog::PortDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Nastavení komunikace"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    port_ = makeList(portdialog::portItems(), this);
    speed_ = makeList(portdialog::speedItems(), this);
    dataBits_ = makeList(portdialog::dataBitItems(), this);
    parity_ = makeList(portdialog::parityItems(), this);
    stopBits_ = makeList(portdialog::stopBitItems(), this);
    device_ = new QLabel(this);
    device_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    close_ = new QPushButton(QStringLiteral("&Zavřít"), this);
    ok_->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Port :"), port_);
    form->addRow(QStringLiteral("Zařízení :"), device_);
    form->addRow(QStringLiteral("Rychlost :"), speed_);
    form->addRow(QStringLiteral("Datové bity :"), dataBits_);
    form->addRow(QStringLiteral("Parita :"), parity_);
    form->addRow(QStringLiteral("Stop bity :"), stopBits_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The port's own settings text, as the dialog always read it.
    const QString settings = ctx_.port ? ctx_.port->settings() : ctx_.state.cfg.portSettings;
    // The port's own text is preferred; the configured one is used when there is no port or the
    // port's text is empty. preselect reads it by fixed positions.
    const portdialog::Selection sel = portdialog::preselect(settings.isEmpty() ? ctx_.state.cfg.portSettings : settings,
                                                            ctx_.state.cfg.portNumber);
    // A stored port number outside the list falls back to index 0, Com OFF.
    port_->setCurrentIndex(sel.port >= 0 && sel.port < port_->count() ? sel.port : 0);
    select(speed_, sel.speed);
    select(dataBits_, sel.dataBits);
    // parityIndexOf gives -1 for a letter not in the list, which leaves no parity chosen.
    parity_->setCurrentIndex(sel.parityIndex);
    select(stopBits_, sel.stopBits);

    showDevice();
    connect(port_, &QComboBox::currentIndexChanged, this, &PortDialog::showDevice);
    connect(ok_, &QPushButton::clicked, this, &PortDialog::accept);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    applyServiceGate();
}

void PortDialog::applyServiceGate()
{
    const bool service = isServicePasswordOk(ctx_);
    // Only the line settings are gated; the port itself can always be chosen.
    for (QComboBox *c : {speed_, dataBits_, parity_, stopBits_})
        c->setEnabled(service);
}

void PortDialog::showDevice()
{
    const int n = port_->currentIndex();
    // Index n is Com n and is the number passed to portDevice; index 0, and -1 with nothing
    // chosen, show demonstration mode.
    device_->setText(n > 0 ? ctx_.settings.portDevice(n) : QStringLiteral("žádné (demonstrační režim)"));
}

void PortDialog::changeEvent(QEvent *event)
{
    // Checked again on activation, so a change in the password state since the last check shows
    // once the dialog is in front again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        applyServiceGate();
    QDialog::changeEvent(event);
}

void PortDialog::accept()
{
    // No port chosen (-1) is applied as port 0. The choice is applied, and the link test run,
    // before the dialog closes.
    applyPortChoice(ctx_, port_->currentIndex() < 0 ? 0 : port_->currentIndex(),
                    portdialog::composeSettings(speed_->currentText(), portdialog::parityLetter(parity_->currentIndex()),
                                                dataBits_->currentText(), stopBits_->currentText()));
    QDialog::accept();
}

} // namespace orva
