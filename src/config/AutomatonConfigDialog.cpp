/*
 * Builds and drives the automaton configuration dialog: a detector choice, ADC radio buttons,
 * planchet and test-time lists, the secondary-channel rate, two switches, the password and a 6×9
 * table of standards. The constructor loads an AutomatonForm from ctx.state.cfg, shows it and
 * starts locked. "&Změnit" unlocks the dialog, and "&Uložit" reads the controls back into the form
 * and hands it to saveAutomatonForm, which either relocks the dialog or leaves editing on with the
 * refused value selected. A cell delegate and an event filter add cell-editor, Enter, copy, paste
 * and delete handling while editing.
 */
#include "AutomatonConfigDialog.h"
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "NumberBoxWidget.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {
namespace {

// Converts twips at 15 per pixel, so 1500 twips give 100 pixels. Integer division drops any
// remainder.
int pixels(int twips) { return twips / 15; }

// The cell editor: an empty cell below the first row offers the text of the cell above.
class CellDelegate : public QStyledItemDelegate {
public:
    // editorOpen is called with true when a cell editor is created and with false when that editor
    // is destroyed, so the dialog always knows whether one is open.
    CellDelegate(std::function<void(bool)> editorOpen, QObject *parent)
        : QStyledItemDelegate(parent), editorOpen_(std::move(editorOpen))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // Column 0 holds the row names, so the table column minus one indexes standardColumns.
            // A textWidth of 0 or less sets no length limit.
            const int width = standardColumns()[size_t(index.column() - 1)].textWidth;
            if (width > 0)
                line->setMaxLength(width);
        }
        editorOpen_(true);
        // The lambda captures its own copy of the callback and uses the editor as context, so it
        // runs exactly when that editor goes away.
        QObject::connect(editor, &QObject::destroyed, editor, [open = editorOpen_] { open(false); });
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        // Text is offered only for an empty cell below row 0: an empty cell in row 2 opens with
        // the text of row 1 in the same column. The offer becomes the cell's value only once the
        // edit is committed.
        if (line && line->text().isEmpty() && index.row() > 0)
            line->setText(index.sibling(index.row() - 1, index.column()).data().toString());
        if (line)
            line->selectAll();
    }

private:
    std::function<void(bool)> editorOpen_;
};

QLabel *label(const char *text, QList<QLabel *> &all, QWidget *parent)
{
    // Every label is also added to `all`, which lets setEditing restyle them all at once.
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    all << l;
    return l;
}

} // namespace

AutomatonConfigDialog::AutomatonConfigDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Konfigurace automatu"));
    setModal(true);

    // QButtonGroup is exclusive by default, so the three check boxes behave as one choice.
    auto *detectorGroup = new QButtonGroup(this);   // one choice
    const char *detectorCaptions[3] = {"bez detektoru", "Scintilační detektor", "Proporcionální detektor"};
    auto *detectors = new QVBoxLayout;
    // The boxes are added from 2 down to 0. Each box's group id and array index equal its detector
    // number.
    for (int d : {2, 1, 0}) {
        detector_[d] = new QCheckBox(QString::fromUtf8(detectorCaptions[d]), this);
        detectorGroup->addButton(detector_[d], d);
        detectors->addWidget(detector_[d]);
    }

    adc256_ = new QRadioButton(QStringLiteral("256"), this);
    adc1024_ = new QRadioButton(QStringLiteral("1024"), this);
    capacity_ = new QComboBox(this);
    capacity_->addItems({QStringLiteral("16"), QStringLiteral("32")});
    rate_ = new NumberBox(3, digitKey, this);
    testTime_ = new QComboBox(this);
    testTime_->addItems({QStringLiteral("30"), QStringLiteral("60")});
    report_ = new QCheckBox(QStringLiteral("Vyjadřování výsledků dle normy  "), this);
    spectra_ = new QCheckBox(QStringLiteral("Ukládání naměřených spekter"), this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(5);

    auto *grid = new QGridLayout;
    QLabel *adcLabel = label("Počet kanálů ADC : ", labels_, this);
    QLabel *capacityLabel = label("Počet misek :", labels_, this);
    // These two labels follow service access rather than plain editing in setEditing.
    protectedLabels_ = {adcLabel, capacityLabel};
    auto *adc = new QHBoxLayout;
    adc->addWidget(adc256_);
    adc->addWidget(adc1024_);
    adc->addStretch();
    grid->addWidget(adcLabel, 0, 0);
    grid->addLayout(adc, 0, 1, 1, 2);
    grid->addWidget(capacityLabel, 1, 0);
    grid->addWidget(capacity_, 1, 1);
    grid->addWidget(label("Vedl.kanál :", labels_, this), 2, 0);
    grid->addWidget(rate_, 2, 1);
    grid->addWidget(label("[400-600] Imp/min", labels_, this), 2, 2);
    grid->addWidget(label("Čas měření :", labels_, this), 3, 0);
    grid->addWidget(testTime_, 3, 1);
    grid->addWidget(label("[s]", labels_, this), 3, 2);
    grid->addWidget(label("Heslo :", labels_, this), 4, 0);
    grid->addWidget(password_, 4, 1);

    auto *switches = new QVBoxLayout;
    switches->addWidget(report_);
    switches->addWidget(spectra_);
    switches->addStretch();

    auto *top = new QHBoxLayout;
    auto *detectorFrame = new QGroupBox(this);
    detectorFrame->setLayout(detectors);
    top->addWidget(detectorFrame);
    top->addLayout(grid);
    top->addLayout(switches);
    top->addStretch();

    // The table has to exist before the layout adds it and before showForm and setEditing touch
    // it. The delegate callback uses edit_ only later, once an editor opens.
    buildTable();

    ok_ = new QPushButton(QStringLiteral("&Ok"));
    edit_ = new QPushButton(QStringLiteral("&Změnit"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addLayout(buttonRow(this, {ok_, edit_}));

    connect(ok_, &QPushButton::clicked, this, [this] {
        // The dialog is accepted first. Service access is then set from the password check as it
        // stands now, and focus returns to the parent window.
        accept();
        ctx_.services.applyServiceAccess(isServicePasswordOk(ctx_) ? ServiceAccess::Full : ServiceAccess::Restricted);
        if (QWidget *main = parentWidget())
            main->activateWindow();
    });
    connect(edit_, &QPushButton::clicked, this, &AutomatonConfigDialog::editOrSave);

    // The form is loaded from the configuration once here. Afterwards the controls and form_ are
    // exchanged only through showForm and readForm.
    form_ = loadAutomatonForm(ctx_.state.cfg);
    showForm();
    setEditing(false);
}

void AutomatonConfigDialog::buildTable()
{
    // The table has six rows and nine columns: column 0 holds the names and columns 1 to 8 follow
    // standardColumns. The loops below read its first eight entries.
    table_ = new QTableWidget(6, 9, this);
    QStringList headings{QStringLiteral("Nuklid / Metoda")};
    for (const StandardColumn &c : standardColumns())
        headings << QString::fromUtf8(c.heading);
    table_->setHorizontalHeaderLabels(headings);
    table_->verticalHeader()->hide();
    table_->setColumnWidth(0, pixels(StandardNameColumnTwips));
    for (int c = 1; c <= 8; ++c)
        table_->setColumnWidth(c, pixels(standardColumns()[size_t(c - 1)].twips));
    const QStringList rows = standardRowNames();
    for (int r = 0; r < 6; ++r) {
        auto *name = new QTableWidgetItem(rows[r]);
        // Name cells are enabled only, so they can be neither selected nor edited.
        name->setFlags(Qt::ItemIsEnabled);
        name->setBackground(QColor(214, 214, 214));
        table_->setItem(r, 0, name);
        for (int c = 1; c <= 8; ++c) {
            auto *item = new QTableWidgetItem;
            // Columns 3 to 8 are right-aligned, while columns 1 and 2 keep the default alignment.
            if (c > 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    // While a cell editor is open, "&Uložit" is disabled and the event filter leaves keys to the
    // editor.
    table_->setItemDelegate(new CellDelegate(
        [this](bool open) {
            cellEditorOpen_ = open;
            edit_->setEnabled(!open);
        },
        table_));
    table_->installEventFilter(this);
    // Locked, the table stays readable: its texts in dark grey rather than the faint disabled grey.
    QPalette pal = table_->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    table_->setPalette(pal);
    // All rows and columns at once.
    int width = 2 * table_->frameWidth();
    for (int c = 0; c < table_->columnCount(); ++c)
        width += table_->columnWidth(c);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setMinimumSize(width, table_->horizontalHeader()->sizeHint().height()
                                      + 6 * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());
}

QCheckBox *AutomatonConfigDialog::detectorBox(int detector) const
{
    // Any detector number outside 0 to 2 gives nullptr.
    return detector >= 0 && detector <= 2 ? detector_[detector] : nullptr;
}

QLineEdit *AutomatonConfigDialog::rateBox() const { return rate_; }

void AutomatonConfigDialog::showForm()
{
    detector_[form_.detector]->setChecked(true);
    (form_.adc1024 ? adc1024_ : adc256_)->setChecked(true);
    // findText returns -1 for a value missing from the list, and setting index -1 leaves the combo
    // box with no current item.
    capacity_->setCurrentIndex(capacity_->findText(QString::number(form_.changerCapacity)));
    rate_->setText(form_.secondaryTestRate);
    testTime_->setCurrentIndex(testTime_->findText(QString::number(form_.secondaryTestTime)));
    report_->setChecked(form_.reportPerStandard);
    spectra_->setChecked(form_.saveSpectra);
    password_->setText(form_.password);
    for (int r = 0; r < 6; ++r)
        for (int c = 1; c <= 8; ++c)
            table_->item(r, c)->setText(form_.cells[size_t(r)][size_t(c - 1)]);
    // Row 3 is hidden unless trevRowVisible is set. Its cells are still shown from and read back
    // into the form.
    table_->setRowHidden(3, !form_.trevRowVisible);
}

void AutomatonConfigDialog::readForm()
{
    // The last checked box wins, although the exclusive group allows only one. If none is checked,
    // form_.detector keeps its earlier value.
    for (int d = 0; d < 3; ++d)
        if (detector_[d]->isChecked())
            form_.detector = int16_t(d);
    form_.adc1024 = adc1024_->isChecked();
    // The list texts are parsed back to numbers: "16" gives 16, and an empty current text gives 0.
    form_.changerCapacity = int16_t(capacity_->currentText().toInt());
    form_.secondaryTestRate = rate_->text();
    form_.secondaryTestTime = int16_t(testTime_->currentText().toInt());
    form_.reportPerStandard = report_->isChecked();
    form_.saveSpectra = spectra_->isChecked();
    form_.password = password_->text();
    for (int r = 0; r < 6; ++r)
        for (int c = 1; c <= 8; ++c)
            form_.cells[size_t(r)][size_t(c - 1)] = table_->item(r, c)->text();
}

void AutomatonConfigDialog::setEditing(bool on)
{
    editing_ = on;
    // The protected controls open only while editing and with an accepted service password. When
    // locked, every control is locked.
    const bool service = on && isServicePasswordOk(ctx_);
    for (QLabel *l : labels_)
        setLabelLook(l, protectedLabels_.contains(l) ? service : on);
    for (QWidget *w : std::initializer_list<QWidget *>{rate_, testTime_, report_, spectra_, password_, table_})
        setControlLook(w, on);
    for (QWidget *w : std::initializer_list<QWidget *>{adc256_, adc1024_, capacity_, detector_[0], detector_[1], detector_[2]})
        setControlLook(w, service);
    // While editing, a cell editor opens on a double click or the platform's edit key. When
    // locked, nothing opens one.
    table_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    // "&Ok" is disabled during editing, so the dialog cannot be accepted with changes that have
    // not been saved.
    ok_->setEnabled(!on);
    edit_->setText(on ? QStringLiteral("&Uložit") : QStringLiteral("&Změnit"));
}

void AutomatonConfigDialog::editOrSave()
{
    if (!editing_) {
        setEditing(true);
        return;
    }
    readForm();
    // On refusal, editing stays on, so the typed values remain in the controls for correction.
    const FormSave saved = saveAutomatonForm(ctx_, form_);
    if (saved.outcome == FormSave::Refused) {
        // Still editing: the value to correct is where it was typed.
        QWidget *box = rate_;
        if (saved.box >= 1) {
            // Box numbers from 1 up count table cells row by row over the eight data columns. Box
            // 1 is row 0, column 1, and box 10 gives row 9/8 = 1 and column 9%8+1 = 2. Box numbers
            // below 1 point at the rate box.
            const int row = (saved.box - 1) / 8, column = (saved.box - 1) % 8 + 1;
            table_->setCurrentCell(row, column);
            box = table_;
        }
        showRefusal(ctx_, saved, box);
        return;
    }
    // After a successful save the dialog relocks and redisplays form_.
    setEditing(false);
    showForm();
}

void AutomatonConfigDialog::keyPressEvent(QKeyEvent *e)
{
    // Enter belongs to the table's cell editor, not to a button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && table_->hasFocus())
        return;
    QDialog::keyPressEvent(e);
}

bool AutomatonConfigDialog::eventFilter(QObject *watched, QEvent *e)
{
    // The keys are taken over only while editing and with no cell editor open. An open editor
    // handles its own Enter and clipboard keys.
    if (watched == table_ && e->type() == QEvent::KeyPress && editing_ && !cellEditorOpen_) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on a name cell opens nothing but is still consumed.
            if (table_->currentItem() && table_->currentColumn() > 0)
                table_->editItem(table_->currentItem());
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            copyCells();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            pasteCells();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            clearCells();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void AutomatonConfigDialog::copyCells()
{
    // Only the first selection range is copied. Cells are joined with tabs and rows with CR LF, so
    // a 2×2 selection gives "a\tb\r\nc\td".
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange &r = ranges.first();
    QStringList lines;
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
        QStringList cells;
        for (int col = r.leftColumn(); col <= r.rightColumn(); ++col)
            cells << table_->item(row, col)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void AutomatonConfigDialog::pasteCells()
{
    // The paste is anchored at the current cell, with column 0 moved to column 1. Without a
    // current row nothing is pasted.
    const int top = table_->currentRow(), left = std::max(1, table_->currentColumn());
    if (top < 0)
        return;
    // The text is split on LF or CR LF. The empty last piece left by a final line break is skipped
    // below.
    const QStringList lines = QApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r?\n")));
    // Rows past the sixth and columns past the eighth are dropped. Each text is cut to its
    // column's textWidth, so a 25-character text in a column of width 20 keeps its first 20
    // characters.
    for (int i = 0; i < lines.size() && top + i < 6; ++i) {
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && left + j <= 8; ++j) {
            const int width = standardColumns()[size_t(left + j - 1)].textWidth;
            table_->item(top + i, left + j)->setText(width > 0 ? cells[j].left(width) : cells[j]);
        }
    }
}

void AutomatonConfigDialog::clearCells()
{
    // Every selected range is cleared, starting from column 1 so the row names stay.
    for (const QTableWidgetSelectionRange &r : table_->selectedRanges())
        for (int row = r.topRow(); row <= r.bottomRow(); ++row)
            for (int col = std::max(1, r.leftColumn()); col <= r.rightColumn(); ++col)
                table_->item(row, col)->setText(QString());
}

} // namespace orva
