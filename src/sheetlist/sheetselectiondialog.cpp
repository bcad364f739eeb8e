/*
 * Offers the sheets as numbered entries in a list and returns the number of the one decided on, or
 * 0. fill() makes the entries on the first show or activation, decide() reads the number back out
 * of the current entry, and done() stores the placement and resets the choice unless the dialog
 * was accepted. The text layout from entryText() is therefore shared with decide(), and the two
 * must change together.
 */
#include "sheetselectiondialog.h"

#include "desktop/busypointer.h"
#include "desktop/widgetplacement.h"
#include "model/cp932.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace cs {
namespace {

constexpr int ClientWidth = 403;
constexpr int ClientHeight = 393;
constexpr int ItemHeight = 17;

} // namespace

// The book is held by reference and read only in fill(), so it must outlive the dialog; the folder
// is copied.
TfrmIchiran::TfrmIchiran(const SheetBook& book, int currentSheet, const QString& workDir, BusyPointer* busy,
                         QWidget* parent)
    : QDialog(parent), book_(book), currentSheet_(currentSheet), workDir_(workDir), busy_(busy)
{
    setObjectName(QStringLiteral("frmIchiran"));
    setWindowTitle(QStringLiteral("シート選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    // Two columns of twenty, all forty entries in sight at once: the entries run down and wrap
    // into the second column at the bottom of the view, which needs a little room beyond the
    // twenty rows to keep the twentieth.
    list_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    list_->setLineWidth(1);
    // Inside the one-pixel frame 386 by 342 pixels remain. Twenty rows of 17 take 340, so a
    // twenty-first wraps, and two columns of 192 take 384.
    list_->setGeometry(8, 8, 388, 344);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Fixed);
    list_->setUniformItemSizes(true);
    list_->setGridSize(QSize(192, ItemHeight));
    // A scroll bar would take room from the view, and with only 2 pixels to spare the twentieth
    // row would wrap into the next column.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmIchiran::decide);

    auto* decideButton = new QPushButton(QStringLiteral("決定(&S)"), this);
    decideButton->setObjectName(QStringLiteral("Button1"));
    decideButton->setGeometry(0, 356, ClientWidth / 2, 37);
    decideButton->setAutoDefault(false);
    connect(decideButton, &QPushButton::clicked, this, &TfrmIchiran::decide);
    auto* cancelButton = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancelButton->setObjectName(QStringLiteral("Button2"));
    // The width 403 is odd: the left button gets 201 pixels and this one the remaining 202, so no
    // gap is left at the edge.
    cancelButton->setGeometry(ClientWidth / 2, 356, ClientWidth - ClientWidth / 2, 37);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmIchiran::chooseSheet(const SheetBook& book, int currentSheet, const QString& workDir, BusyPointer* busy,
                             QWidget* parent)
{
    TfrmIchiran dialog(book, currentSheet, workDir, busy, parent);
    dialog.exec();
    return dialog.chosenSheet();
}

// The number is padded to two digits so that it always stands at characters 1 and 2, where
// decide() looks. The name is appended after arg() has run, so a "%1" inside it stays plain text.
QString TfrmIchiran::entryText(int sheet, const QByteArray& name)
{
    return QStringLiteral("(%1) ").arg(sheet, 2, 10, QLatin1Char('0')) + cp932::toDisplay(name);
}

void TfrmIchiran::fill()
{
    BusyScope busy(busy_);
    WidgetPlacement placement(*this, WidgetPlacement::Sizing::Fixed);
    readWindowSettings(workDir_, SettingsWindow::Ichiran, primaryScreenSize(), placement);
    // The entries are made once: coming back from another window must not move the selection
    // the user has made; the book cannot change while the dialog is open.
    if (filled_)
        return;
    filled_ = true;
    list_->clear();
    // The book's sheets are indexed by sheet number from 1, while list rows count from 0; hence
    // the selected - 1 further down.
    for (int i = 1; i <= SheetCount; ++i)
        list_->addItem(entryText(i, book_.sheets[i].name));
    // A current sheet outside 1 to SheetCount, such as 0, preselects sheet 1.
    const int selected = currentSheet_ >= 1 && currentSheet_ <= SheetCount ? currentSheet_ : 1;
    list_->setCurrentRow(selected - 1);
    list_->scrollToItem(list_->currentItem());
    list_->setFocus(Qt::OtherFocusReason);
}

// Reached from the button, a double click and Enter. With no current entry the dialog stays open.
// For "(07) name" the two characters after the bracket are "07", which toInt() reads in base ten
// as 7.
void TfrmIchiran::decide()
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    // The number written in the entry, as the user sees it.
    chosen_ = item->text().mid(1, 2).toInt();
    accept();
}

// Cancelling and closing the window come through here as Rejected and yield 0. The placement is
// stored in either case, before the window is hidden.
void TfrmIchiran::done(int result)
{
    if (result != Accepted)
        chosen_ = 0;
    writeWindowSettings(workDir_, SettingsWindow::Ichiran, windowValuesOf(*this));
    QDialog::done(result);
}

bool TfrmIchiran::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        fill();
    return QDialog::event(event);
}

// Return and the keypad's Enter on the list decide directly, since neither button is an auto
// default that would take the key. Returning true ends the key here; every other event goes on to
// the list.
bool TfrmIchiran::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            decide();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cs
