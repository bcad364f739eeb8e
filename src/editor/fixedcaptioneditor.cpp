/*
 * Six entry fields stand beside labels showing their default texts, and the session receives all
 * ten captions at once on registration. The constructor builds the controls, copies the session's
 * texts into working_ and fills the fields from it. Typing stays in the fields until registerTexts
 * compares them with working_; restoreDefaults changes working_ and the fields, so cancelling
 * leaves the sheet untouched either way. Window settings are read when the dialog first shows and
 * written in done, on accepting and on rejecting.
 */
#include "fixedcaptioneditor.h"

#include "desktop/widgetplacement.h"
#include "model/cp932.h"
#include "session.h"
#include "settings/windowsettings.h"
#include "sheetwidgets.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace cs {
namespace {

constexpr int CaptionMaxBytes = 20;
const QString RestoreQuestion = QStringLiteral("初期値に戻しますか？");

} // namespace

TfrmKotei::TfrmKotei(const QString& workDir, EditorSession& session, const Desktop& desktop, QWidget* parent)
    : FocusStepDialog(parent), workDir_(workDir), session_(session), desktop_(desktop)
{
    setObjectName(QStringLiteral("frmKotei"));
    setWindowTitle(defaultCaption(SettingsWindow::Kotei));
    // CustomizeWindowHint turns off the default title bar buttons, so just the title, system menu
    // and close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The fields must exist before showTexts runs, as fields_ holds null pointers until
    // buildControls fills it.
    buildControls();
    setFixedSize(192, 274);
    working_ = session_.fixedCaptionTexts();
    showTexts();
}

void TfrmKotei::buildControls()
{
    const auto title = [this](const QString& text, QRect at) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(at);
        return l;
    };
    title(QStringLiteral("初期値"), QRect(8, 6, 80, 18));
    title(QStringLiteral("固定文字"), QRect(92, 6, 92, 18));

    for (int label = 5; label <= 10; ++label) {
        // Rows are 30 pixels apart: label 5 starts at 26 and label 10 at 26 + 5 * 30 = 176, so the
        // last one ends at 200, above the first button at 208.
        const int top = 26 + (label - 5) * 30;
        auto* row = new QLabel(cp932::toDisplay(defaultFixedLabelText(label)), this);
        row->setObjectName(QStringLiteral("Panel") + QString::number(label));
        row->setGeometry(8, top, 80, 24);
        row->setAlignment(Qt::AlignCenter);
        row->setFrameStyle(QFrame::Panel | QFrame::Raised);

        auto* f = new EntryField(this);
        // The number is padded to two digits, giving "Edit05" but "Edit10"; the panel names above
        // take it unpadded, as in "Panel5".
        f->setObjectName(QStringLiteral("Edit%1").arg(label, 2, 10, QLatin1Char('0')));
        f->setGeometry(92, top, 92, 24);
        f->setAttribute(Qt::WA_InputMethodEnabled);
        f->setByteLimit(CaptionMaxBytes);
        connect(f, &EntryField::refusedCharacter, this, [f](const QString& character) {
            showFieldNote(f, QStringLiteral("「%1」は固定文字に使えない文字です。").arg(character));
        });
        connect(f, &EntryField::overflowed, this, [f](const QString& dropped, int maxBytes) {
            showFieldNote(f, overflowNote(QStringLiteral("固定文字"), maxBytes, dropped));
        });
        f->installEventFilter(this);
        fields_[static_cast<size_t>(label)] = f;
    }

    const auto button = [this](const char* name, const QString& text, QRect at) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        // Enter moves the focus on in this dialog; it never presses a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
        return b;
    };
    defaultsButton_ = button("Button21", QStringLiteral("初期値に戻す"), QRect(8, 208, 176, 26));
    // Only a mouse click gives this button the focus; Tab passes it by, and it is left out of the
    // tab chain set below.
    defaultsButton_->setFocusPolicy(Qt::ClickFocus);
    cancelButton_ = button("Button1", QStringLiteral("キャンセル(&C)"), QRect(8, 240, 86, 28));
    registerButton_ = button("Button2", QStringLiteral("登録完了(&X)"), QRect(98, 240, 86, 28));
    connect(defaultsButton_, &QPushButton::clicked, this, &TfrmKotei::restoreDefaults);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(registerButton_, &QPushButton::clicked, this, &TfrmKotei::registerTexts);

    // Register, cancel, then the fields from the bottom up.
    QWidget* previous = registerButton_;
    for (QWidget* next : std::initializer_list<QWidget*>{cancelButton_, fields_[10], fields_[9], fields_[8], fields_[7],
                                                         fields_[6], fields_[5]}) {
        setTabOrder(previous, next);
        previous = next;
    }
    registerButton_->setFocus(Qt::OtherFocusReason);
}

EntryField* TfrmKotei::field(int label) const
{
    // Labels 1 to 4 have no field, so they get a null pointer like any number out of range;
    // callers must check for it.
    if (label < 5 || label > FixedLabelCount)
        return nullptr;
    return fields_[static_cast<size_t>(label)];
}

void TfrmKotei::showTexts()
{
    // The conversion is for display only: working_ keeps the stored bytes, which registerTexts
    // needs for its comparison.
    for (int label = 5; label <= FixedLabelCount; ++label)
        fields_[static_cast<size_t>(label)]->setText(cp932::toDisplay(working_[static_cast<size_t>(label)]));
}

void TfrmKotei::restoreDefaults()
{
    // Without a prompts object there is no question, and the defaults are put in directly.
    if (desktop_.prompts && desktop_.prompts->confirmOkCancel(RestoreQuestion) != Answer::Ok)
        return;
    // Starts at 1, not 5: the four captions without a field are reset as well. They show nowhere
    // in the dialog and reach the sheet through registerTexts.
    for (int label = 1; label <= FixedLabelCount; ++label)
        working_[static_cast<size_t>(label)] = defaultFixedLabelText(label);
    showTexts();
}

void TfrmKotei::registerTexts()
{
    // Starting from working_ carries captions 1 to 4 along, either as loaded or as reset by
    // restoreDefaults.
    FixedCaptionTexts texts = working_;
    for (int label = 5; label <= FixedLabelCount; ++label) {
        const QString typed = fields_[static_cast<size_t>(label)]->text();
        QByteArray& text = texts[static_cast<size_t>(label)];
        // An unchanged field keeps its bytes, which may not survive a trip through Unicode.
        if (typed == cp932::toDisplay(text))
            continue;
        // A text that cannot be encoded leaves the bytes from working_ in place for that caption.
        if (const auto bytes = cp932::encode(typed))
            text = *bytes;
    }
    session_.setFixedCaptionTexts(texts);
    accept();
}

void TfrmKotei::readSettings()
{
    BusyScope busy(desktop_.busy);
    WidgetPlacement placement(*this, WidgetPlacement::Sizing::Fixed);
    // primaryScreen returns null when no screen is present; an empty size is passed on then.
    const QScreen* screen = QGuiApplication::primaryScreen();
    readWindowSettings(workDir_, SettingsWindow::Kotei, screen ? screen->size() : QSize(), placement);
}

void TfrmKotei::done(int result)
{
    // accept, reject and the title bar's close button all end up here, so the placement is stored
    // for each outcome. It is taken before QDialog::done hides the window.
    writeWindowSettings(workDir_, SettingsWindow::Kotei, windowValuesOf(*this));
    QDialog::done(result);
}

bool TfrmKotei::event(QEvent* event)
{
    // Placed once, as it first shows: coming back from the restore question is no new opening.
    if (event->type() == QEvent::Show && !settingsRead_) {
        // Set before the settings are read, so that a show event arriving during placement cannot
        // start a second reading.
        settingsRead_ = true;
        readSettings();
        registerButton_->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::event(event);
}

} // namespace cs
