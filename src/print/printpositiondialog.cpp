#include "printpositiondialog.h"

#include "offsetfield.h"
#include "offsetnumbers.h"
#include "desktop/widgetplacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace cs {

TfrmSettei::TfrmSettei(const QString& workDir, PrintOffset& offset, const Desktop& desktop, QWidget* parent)
    : FocusStepDialog(parent), workDir_(workDir), offset_(offset), desktop_(desktop)
{
    setObjectName(QStringLiteral("frmSettei"));
    setWindowTitle(defaultCaption(SettingsWindow::Settei));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    buildControls();
    setFixedSize(312, 124);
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
        l->setGeometry(left, top, 120, 24);
        return l;
    };
    const auto field = [this](const char* name, int top) {
        auto* f = new OffsetField(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(130, top, 64, 24);
        f->setAlignment(Qt::AlignLeft);
        f->installEventFilter(this);
        connect(f, &OffsetField::left, this, [this, f] { fieldLeft(f); });
        return f;
    };
    const auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 84, 110, 28);
        // Enter moves the focus on in this dialog; it never presses a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
        return b;
    };

    panel(QStringLiteral("上下移動"), 12);
    label("Label3", QStringLiteral("上へ"), 96, 12);
    jyogeField_ = field("Edit1", 12);
    label("Label4", QStringLiteral("×0.1㎜移動する"), 200, 12);
    panel(QStringLiteral("左右移動"), 46);
    label("Label1", QStringLiteral("右へ"), 96, 46);
    sayuField_ = field("Edit2", 46);
    label("Label2", QStringLiteral("×0.1㎜移動する"), 200, 46);
    confirmButton_ = button("Button2", QStringLiteral("設定終了(&X)"), 40);
    cancelButton_ = button("Button1", QStringLiteral("キャンセル(&C)"), 162);
    connect(confirmButton_, &QPushButton::clicked, this, &TfrmSettei::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(jyogeField_, sayuField_);
    setTabOrder(sayuField_, confirmButton_);
    setTabOrder(confirmButton_, cancelButton_);
}

void TfrmSettei::readSettings()
{
    BusyScope busy(desktop_.busy);
    WidgetPlacement placement(*this);
    readWindowSettings(workDir_, SettingsWindow::Settei, primaryScreenSize(), placement, &offset_);
    jyogeField_->setText(formatStoredOffset(offset_.jyoge));
    sayuField_->setText(formatStoredOffset(offset_.sayu));
    if (QWidget* focused = focusWidget(); focused == jyogeField_ || focused == sayuField_)
        static_cast<OffsetField*>(focused)->selectAll();
}

void TfrmSettei::confirm()
{
    for (OffsetField* f : {jyogeField_, sayuField_}) {
        if (readOffsetField(f->text()))
            continue;
        showError(readEnteredNumber(f->text()) ? outOfRangeMessage(f->text()) : notANumberMessage(f->text()));
        f->setFocus(Qt::OtherFocusReason);
        f->selectAll();
        return;
    }
    offset_.jyoge = *readOffsetField(jyogeField_->text());
    offset_.sayu = *readOffsetField(sayuField_->text());
    accept();
}

void TfrmSettei::fieldLeft(OffsetField* field)
{
    const QString text = field->text();
    const std::optional<double> value = readEnteredNumber(text);
    if (!value)
        showError(notANumberMessage(text));
    else if (!readOffsetField(text))
        showError(outOfRangeMessage(text));
    else
        field->setText(formatEnteredOffset(*value));
}

void TfrmSettei::showError(const QString& text)
{
    if (!desktop_.prompts)
        return;
    showingError_ = true;
    desktop_.prompts->applicationError(text);
    showingError_ = false;
}

void TfrmSettei::done(int result)
{
    writeWindowSettings(workDir_, SettingsWindow::Settei, windowValuesOf(*this), &offset_);
    QDialog::done(result);
}

bool TfrmSettei::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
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
        if (showingError_)
            returningFromError_ = true;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

} // namespace cs
