/*
 * Shows and edits the print calibration of one queue or the shared one. Choosing an entry in the
 * printer box makes showChosen fill the four fields from calibrations_, which belongs to the
 * caller. Showing or activating the window reads the settings file again and refills the fields,
 * so entries live only in the widgets until confirm has checked them all and stored them. Closing
 * goes through done, which writes the file. Two flags keep the dialog's own error box from
 * counting as a new activation.
 */
#include "printpositiondialog.h"

#include "offsetfield.h"
#include "offsetnumbers.h"
#include "desktop/widgetplacement.h"
#include "settings/windowsettings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace cs {

TfrmSettei::TfrmSettei(const QString& workDir, PrintCalibrations& calibrations, const Desktop& desktop,
                       std::optional<QList<PrintQueue>> printers, QWidget* parent)
    : FocusStepDialog(parent), workDir_(workDir), calibrations_(calibrations), desktop_(desktop)
{
    setObjectName(QStringLiteral("frmSettei"));
    setWindowTitle(defaultCaption(SettingsWindow::Settei));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    // The fields must exist before fillPrinters runs, because adding the first printer already
    // triggers showChosen.
    buildControls();
    QString failure;
    // CUPS is asked only when no list was given. A list that is given but empty is taken as it
    // stands and leaves just the shared entry.
    if (!printers) {
        BusyScope busy(desktop_.busy);
        printers.emplace();
        // A listing that failed midway is dropped whole, so the box never offers part of the
        // printers beside the failure text.
        if (!listPrintQueues(*printers, &failure))
            printers->clear();
    }
    fillPrinters(*printers, failure);
    setFixedSize(392, 226);
}

void TfrmSettei::buildControls()
{
    const auto panel = [this](const QString& text, int top) {
        auto* p = new QLabel(text, this);
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->setAlignment(Qt::AlignCenter);
        p->setGeometry(8, top, 80, 24);
        return p;
    };
    const auto label = [this](const char* name, const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(left, top, 180, 24);
        return l;
    };
    const auto field = [this](const char* name, int top) {
        auto* f = new OffsetField(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(130, top, 64, 24);
        f->setAlignment(Qt::AlignLeft);
        // Key presses in the field thus pass through eventFilter, and from there to the key
        // handling of FocusStepDialog.
        f->installEventFilter(this);
        // f is a local pointer and must be captured by value; the field itself is owned by the
        // dialog.
        connect(f, &OffsetField::left, this, [this, f] { fieldLeft(f); });
        return f;
    };
    const auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 186, 110, 28);
        // Enter moves the focus on in this dialog; it never presses a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
        return b;
    };

    panel(QStringLiteral("プリンタ"), 12);
    printerBox_ = new QComboBox(this);
    printerBox_->setObjectName(QStringLiteral("ComboBox1"));
    printerBox_->setGeometry(96, 12, 288, 24);
    printerBox_->installEventFilter(this);
    // Also fires while the box is being filled, as the first item added to an empty box becomes
    // the current one.
    connect(printerBox_, &QComboBox::currentIndexChanged, this, [this] { showChosen(); });

    panel(QStringLiteral("上下移動"), 46);
    label("Label3", QStringLiteral("上へ"), 96, 46);
    // The unit is a tenth of a millimetre: an entry of 15 moves the print up by 1.5 mm.
    jyoge_ = field("Edit1", 46);
    label("Label4", QStringLiteral("×0.1㎜移動する"), 200, 46);
    panel(QStringLiteral("左右移動"), 80);
    label("Label1", QStringLiteral("右へ"), 96, 80);
    sayu_ = field("Edit2", 80);
    label("Label2", QStringLiteral("×0.1㎜移動する"), 200, 80);
    panel(QStringLiteral("横の倍率"), 114);
    label("Label5", QStringLiteral("左右"), 96, 114);
    // The unit is a hundredth of a percent: 10000 is the original size and 10050 means 100.5 %.
    scaleX_ = field("Edit3", 114);
    label("Label6", QStringLiteral("×0.01％（10000で等倍）"), 200, 114);
    panel(QStringLiteral("縦の倍率"), 148);
    label("Label7", QStringLiteral("上下"), 96, 148);
    scaleY_ = field("Edit4", 148);
    label("Label8", QStringLiteral("×0.01％（10000で等倍）"), 200, 148);
    confirmButton_ = button("Button2", QStringLiteral("設定終了(&X)"), 80);
    cancelButton_ = button("Button1", QStringLiteral("キャンセル(&C)"), 202);
    connect(confirmButton_, &QPushButton::clicked, this, &TfrmSettei::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(printerBox_, jyoge_);
    setTabOrder(jyoge_, sayu_);
    setTabOrder(sayu_, scaleX_);
    setTabOrder(scaleX_, scaleY_);
    setTabOrder(scaleY_, confirmButton_);
    setTabOrder(confirmButton_, cancelButton_);
}

void TfrmSettei::fillPrinters(const QList<PrintQueue>& printers, const QString& failure)
{
    int chosen = -1;
    for (const PrintQueue& queue : printers) {
        QString text = queue.name;
        if (queue.isDefault) {
            text += QStringLiteral("（既定のプリンタ）");
            // Taken before the item is added, so the count is the index this queue is about to
            // get.
            chosen = printerBox_->count();
        }
        // The bare queue name goes into the item data, since the visible text may carry the
        // default mark and would match no calibration.
        printerBox_->addItem(text, queue.name);
        if (!queue.description.isEmpty() && queue.description != queue.name)
            printerBox_->setItemData(printerBox_->count() - 1, queue.description, Qt::ToolTipRole);
    }
    // An empty queue name marks the shared calibration throughout this class. The entry is added
    // last, so it is always present and sits at count() - 1.
    printerBox_->addItem(SharedCalibrationEntry, QString());
    // Where CUPS could not be asked, the box says why it holds only the shared calibration.
    if (!failure.isEmpty())
        printerBox_->setToolTip(failure);
    // Without a default printer no printer is the obvious one: the shared calibration is shown.
    printerBox_->setCurrentIndex(chosen >= 0 ? chosen : printerBox_->count() - 1);
}

QString TfrmSettei::chosenQueue() const
{
    return printerBox_->currentData().toString();
}

// Overwrites all four fields, so entries typed for another printer and not confirmed are lost when
// the choice changes.
void TfrmSettei::showChosen()
{
    const QString queue = chosenQueue();
    const PrintCalibration calibration = calibrations_.forQueue(queue);
    jyoge_->setText(formatStoredOffset(calibration.offset.jyoge));
    sayu_->setText(formatStoredOffset(calibration.offset.sayu));
    scaleX_->setText(formatStoredOffset(calibration.scaleX));
    scaleY_->setText(formatStoredOffset(calibration.scaleY));
    // The shared calibration moves the print only: a printer that needs a scale gets its own.
    scaleX_->setEnabled(!queue.isEmpty());
    scaleY_->setEnabled(!queue.isEmpty());
    // Setting the text clears the selection, so it is restored for the next typed number to
    // replace the old one. The comparisons also make sure that the cast meets an OffsetField.
    if (QWidget* focused = focusWidget(); focused == jyoge_ || focused == sayu_ || focused == scaleX_
                                          || focused == scaleY_)
        static_cast<OffsetField*>(focused)->selectAll();
}

// The calibrations have to be read before showChosen, which takes its values from them. The choice
// in the printer box is left alone, so a refill stays on the same printer.
void TfrmSettei::readSettings()
{
    BusyScope busy(desktop_.busy);
    WidgetPlacement placement(*this);
    readWindowSettings(workDir_, SettingsWindow::Settei, primaryScreenSize(), placement);
    calibrations_ = readPrintCalibrations(workDir_);
    showChosen();
}

// Checks every field before storing anything, so a refusal leaves calibrations_ as it was.
void TfrmSettei::confirm()
{
    const QString queue = chosenQueue();
    for (OffsetField* f : {jyoge_, sayu_, scaleX_, scaleY_}) {
        // The scale fields are disabled for the shared calibration, which takes only the offset,
        // so their text must not block it.
        if (!f->isEnabled())
            continue;
        const bool scale = isScaleField(f);
        if (scale ? readScaleField(f->text()).has_value() : readOffsetField(f->text()).has_value())
            continue;
        // Text that is no number gets its own message; a number outside its range gets the one for
        // scales or for offsets.
        showError(!readEnteredNumber(f->text()) ? notANumberMessage(f->text())
                  : scale                       ? scaleOutOfRangeMessage(f->text())
                                                : outOfRangeMessage(f->text()));
        f->setFocus(Qt::OtherFocusReason);
        f->selectAll();
        return;
    }
    // The loop above has shown that the offsets hold values, so they can be dereferenced.
    // PrintOffset takes the sideways movement first, although the dialog lists the vertical one
    // first.
    const PrintOffset offset{*readOffsetField(sayu_->text()), *readOffsetField(jyoge_->text())};
    if (queue.isEmpty())
        calibrations_.setShared(offset);
    else
        calibrations_.setOwn(queue, PrintCalibration(offset, *readScaleField(scaleX_->text()),
                                                     *readScaleField(scaleY_->text())));
    // Must be set before accept, which calls done, where it decides whether the printer's own
    // section is written.
    confirmed_ = true;
    accept();
}

// Runs when the user leaves a field. A valid entry is rewritten in its normal form; a bad one is
// reported but stays in place, and confirm checks it again. The number test comes first because
// the range messages make sense only for a number.
void TfrmSettei::fieldLeft(OffsetField* field)
{
    const QString text = field->text();
    const std::optional<double> value = readEnteredNumber(text);
    if (!value)
        showError(notANumberMessage(text));
    else if (isScaleField(field) && !readScaleField(text))
        showError(scaleOutOfRangeMessage(text));
    else if (isScaleField(field))
        field->setText(formatStoredOffset(*readScaleField(text)));
    else if (!readOffsetField(text))
        showError(outOfRangeMessage(text));
    else
        field->setText(formatEnteredOffset(*value));
}

// showingError_ is true just while the box is open, so that event can tell a loss of activation
// caused by the box from a switch to another window. Without prompts the error goes unshown, but
// confirm still refuses the entry.
void TfrmSettei::showError(const QString& text)
{
    if (!desktop_.prompts)
        return;
    showingError_ = true;
    desktop_.prompts->applicationError(text);
    showingError_ = false;
}

// Reached by confirming and by cancelling. Within the dialog only readSettings and confirm change
// calibrations_, so after a cancel the shared offset written is the one last read, not what stands
// in the fields.
void TfrmSettei::done(int result)
{
    const QString queue = chosenQueue();
    const bool ownSection = confirmed_ && !queue.isEmpty();
    const PrintCalibration chosen = calibrations_.forQueue(queue);
    writeWindowSettings(workDir_, SettingsWindow::Settei, windowValuesOf(*this), [&](IniFile& ini) {
        writeSharedPrintOffset(ini, calibrations_.shared());
        if (ownSection)
            writePrintCalibration(ini, queue, chosen);
    });
    // Reset so that showing the same dialog again and cancelling does not write a printer's
    // section.
    confirmed_ = false;
    QDialog::done(result);
}

bool TfrmSettei::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Reads the file on showing as well, so the fields are filled even before the window is
        // activated.
        readSettings();
        break;
    case QEvent::WindowActivate:
        // Coming back from our own error box is no new activation: refilling the fields would
        // throw away what the user was told about.
        if (returningFromError_)
            returningFromError_ = false;
        else
            readSettings();
        break;
    case QEvent::WindowDeactivate:
        // A second flag is needed because the activation that follows can arrive after the box has
        // closed and showingError_ is false again. It is used up by that one activation.
        if (showingError_)
            returningFromError_ = true;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool TfrmSettei::eventFilter(QObject* watched, QEvent* event)
{
    // The printer box keeps Up and Down to step through its printers.
    if (watched == printerBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning false hands the key to the box itself; every other key goes on to
        // FocusStepDialog.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return false;
    }
    return FocusStepDialog::eventFilter(watched, event);
}

} // namespace cs
