/*
 * Lets the user edit the name and phone type of every sheet on a working copy and hands the copy
 * back only if it was registered. The constructor builds empty widgets, fill() loads the rows into
 * them the first time the dialog is shown or activated, and registerRows() gathers them into
 * registered_. Every way out passes through done(), which stores the window's placement and clears
 * registered_ unless the result is Accepted. The widget arrays and rows_ share one index, the
 * sheet number minus one.
 */
#include "sheetlistdialog.h"

#include "desktop/busypointer.h"
#include "desktop/widgetplacement.h"
#include "editor/sheetwidgets.h"
#include "model/cp932.h"
#include "sheetnamefield.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace cs {
namespace {

constexpr int ClientWidth = 636;
constexpr int ClientHeight = 551;
constexpr int ColumnWidth = ClientWidth / 2;
constexpr int RowsPerColumn = 20;
constexpr int HeaderTop = 6;
constexpr int FirstRowTop = 30;
constexpr int RowHeight = 24;
// 30 + 20 * 24 + 6 = 516; the buttons start 4 pixels lower at 520 and take the remaining 31 of the
// 551 pixels.
constexpr int PanelHeight = FirstRowTop + RowsPerColumn * RowHeight + 6;

QLabel* label(const QString& text, QWidget* parent, QRect geometry, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

} // namespace

// Rows and folder are copied into the dialog, but busy is kept as a bare pointer that fill() uses
// on every activation, so its object must outlive the dialog.
TfrmNaisen::TfrmNaisen(const SheetRows& rows, const QString& workDir, BusyPointer* busy, QWidget* parent)
    : FocusStepDialog(parent), rows_(rows), workDir_(workDir), busy_(busy)
{
    setObjectName(QStringLiteral("frmNaisen"));
    setWindowTitle(defaultCaption(SettingsWindow::Naisen));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);

    registerButton_ = new QPushButton(QStringLiteral("設定登録(&X)"), this);
    registerButton_->setObjectName(QStringLiteral("Button2"));
    registerButton_->setGeometry(0, PanelHeight + 4, ColumnWidth, ClientHeight - PanelHeight - 4);
    cancelButton_ = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancelButton_->setObjectName(QStringLiteral("Button1"));
    cancelButton_->setGeometry(ColumnWidth, PanelHeight + 4, ClientWidth - ColumnWidth, ClientHeight - PanelHeight - 4);
    // Auto default is off so that Return does not press a button; the inherited event filter makes
    // it a focus step instead.
    for (QPushButton* b : {registerButton_, cancelButton_}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(registerButton_, &QPushButton::clicked, this, &TfrmNaisen::registerRows);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* panel = new QFrame(this);
    // buildColumn() finds the panel by this name, so it must be set before the two calls below.
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, ClientWidth, PanelHeight);
    buildColumn(1, 0);
    buildColumn(RowsPerColumn + 1, ColumnWidth);
}

// Builds the heading and twenty rows from firstSheet on, with left as the x offset of the whole
// column. The second call starts at sheet 21, whose widgets go to index 20.
void TfrmNaisen::buildColumn(int firstSheet, int left)
{
    QWidget* panel = findChild<QFrame*>(QStringLiteral("Panel1"));
    label(QStringLiteral("No"), panel, QRect(left + 6, HeaderTop, 28, 20));
    label(QStringLiteral("シート名"), panel, QRect(left + 38, HeaderTop, 124, 20));
    label(QStringLiteral("電話機種類"), panel, QRect(left + 168, HeaderTop, 146, 20));
    for (int row = 0; row < RowsPerColumn; ++row) {
        const int i = firstSheet + row;
        const int top = FirstRowTop + row * RowHeight;
        const size_t at = static_cast<size_t>(i - 1);
        label(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), panel, QRect(left + 6, top, 28, 22));

        auto* name = new SheetNameField(panel);
        name->setObjectName(QStringLiteral("edtName%1").arg(i, 2, 10, QLatin1Char('0')));
        // Wide enough for eight double-byte characters, the most sixteen bytes can hold.
        name->setGeometry(left + 38, top, 124, 22);
        name->installEventFilter(this);
        connect(name, &EntryField::refusedCharacter, this, [name](const QString& character) {
            showFieldNote(name, QStringLiteral("「%1」はシート名に使えない文字です。").arg(character));
        });
        connect(name, &EntryField::overflowed, this, [name](const QString& dropped, int maxBytes) {
            showFieldNote(name, overflowNote(QStringLiteral("シート名"), maxBytes, dropped));
        });
        names_[at] = name;

        // Each row's two buttons exclude each other and nothing else.
        auto* group = new QButtonGroup(this);
        eighteen_[at] = new QRadioButton(QStringLiteral("18ボタン"), panel);
        // The two buttons of sheet i are numbered 2i and 2i - 1: sheet 7 has RadioButton14 for 18
        // buttons and RadioButton13 for 30.
        eighteen_[at]->setObjectName(QStringLiteral("RadioButton%1").arg(2 * i));
        eighteen_[at]->setGeometry(left + 168, top, 72, 22);
        thirty_[at] = new QRadioButton(QStringLiteral("30ボタン"), panel);
        thirty_[at]->setObjectName(QStringLiteral("RadioButton%1").arg(2 * i - 1));
        thirty_[at]->setGeometry(left + 242, top, 74, 22);
        // All the radio buttons have the panel as parent, so without a group of its own for each
        // row, checking one would uncheck those of the other rows.
        for (QRadioButton* r : {eighteen_[at], thirty_[at]}) {
            group->addButton(r);
            r->installEventFilter(this);
        }
    }
}

// exec() returns once done() has run; the result is copied out before the local dialog is
// destroyed.
std::optional<SheetRows> TfrmNaisen::run(const SheetRows& rows, const QString& workDir, BusyPointer* busy,
                                         QWidget* parent)
{
    TfrmNaisen dialog(rows, workDir, busy, parent);
    dialog.exec();
    return dialog.registered();
}

// Runs on each show and activation. Placement and title are read again every time, while the rows
// are loaded only once, guarded by filled_.
void TfrmNaisen::fill()
{
    BusyScope busy(busy_);
    WidgetPlacement placement(*this, WidgetPlacement::Sizing::Fixed);
    readWindowSettings(workDir_, SettingsWindow::Naisen, primaryScreenSize(), placement);
    // The rows are the working copy while the dialog is open: coming back to it from another
    // window must not throw away what was typed. The book cannot change meanwhile.
    if (filled_)
        return;
    filled_ = true;
    for (size_t at = 0; at < rows_.size(); ++at) {
        names_[at]->setText(cp932::toDisplay(rows_[at].name));
        // Any stored type other than 30 buttons shows as 18 buttons.
        (rows_[at].phoneType == PhoneType::Buttons30 ? thirty_[at] : eighteen_[at])->setChecked(true);
    }
    registerButton_->setFocus(Qt::OtherFocusReason);
}

// Starts from a copy of rows_, so whatever is not edited here keeps its value. rows_ itself stays
// unchanged and serves as the reference for telling which names were edited.
void TfrmNaisen::registerRows()
{
    SheetRows rows = rows_;
    for (size_t at = 0; at < rows.size(); ++at) {
        const QString text = names_[at]->text();
        // An unchanged text keeps its bytes: a name read from a file may hold bytes that do not
        // survive a trip through Unicode. The field refuses anything code page 932 cannot hold.
        if (text != cp932::toDisplay(rows_[at].name))
            rows[at].name = cp932::encode(text).value_or(rows_[at].name);
        // A stored type that is neither of the two was shown as 18 buttons, and registering writes
        // it back as Buttons18 even if the row was not touched.
        rows[at].phoneType = thirty_[at]->isChecked() ? PhoneType::Buttons30 : PhoneType::Buttons18;
    }
    // Must be set before accept(), which calls done() at once; done() keeps the value only for
    // Accepted.
    registered_ = rows;
    accept();
}

// accept(), reject() and the title bar's close button all end here, so the placement is stored
// after a cancel too. It is taken before QDialog::done() hides the window.
void TfrmNaisen::done(int result)
{
    if (result != Accepted)
        registered_.reset();
    writeWindowSettings(workDir_, SettingsWindow::Naisen, windowValuesOf(*this));
    QDialog::done(result);
}

// The list is rebuilt on each call because a row's second stop depends on which button is checked.
// Row index r has its name at position 2 + 2r and its phone type at 3 + 2r.
QList<QWidget*> TfrmNaisen::focusStops() const
{
    QList<QWidget*> stops{registerButton_, cancelButton_};
    for (size_t at = 0; at < names_.size(); ++at)
        stops << names_[at] << (thirty_[at]->isChecked() ? thirty_[at] : eighteen_[at]);
    return stops;
}

// Tab and Shift+Tab arrive here as well as the arrow and Enter steps of the event filter, so all
// of them follow focusStops() and not Qt's own tab chain.
bool TfrmNaisen::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = focusStops();
    qsizetype index = stops.indexOf(focusWidget());
    if (index < 0) {
        // An unchecked phone type button that got the focus from a click: its row's stop.
        for (size_t at = 0; at < names_.size() && index < 0; ++at)
            if (focusWidget() == thirty_[at] || focusWidget() == eighteen_[at])
                index = stops.indexOf(names_[at]) + 1;
    }
    // Adding n keeps the left side of % from going negative: with 82 stops, a step back from 0
    // gives 81, the last row's phone type, and a step on from 81 gives 0. If no stop matches the
    // focus, the walk starts at the register button.
    const qsizetype n = stops.size();
    QWidget* target = index < 0 ? stops.constFirst() : stops.at((index + (next ? 1 : -1) + n) % n);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TfrmNaisen::event(QEvent* event)
{
    // Showing and activating may both occur on opening; filled_ keeps the second from reloading
    // the rows.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        fill();
    return QDialog::event(event);
}

} // namespace cs
