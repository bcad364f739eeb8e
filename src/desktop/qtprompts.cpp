/*
 * Builds message boxes, runs them modally and turns the button pressed into an Answer. The public
 * calls choose an icon, a title and a button set and pass them to run(), which gets the box from
 * createBox() and compares the clicked button with the ones reported to it. Esc counts as the
 * escape button of the set: Cancel where there is one, No for YesNo, and OK when it stands alone.
 */
#include "qtprompts.h"

#include "dialogparent.h"

#include <QPushButton>

namespace cs {
namespace {

const QString OkText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("キャンセル");
// The & makes Y the shortcut key; the letter is added in brackets because the Japanese word has
// none.
const QString YesText = QStringLiteral("はい(&Y)");
const QString NoText = QStringLiteral("いいえ(&N)");

} // namespace

// With a null `parent` the caller must delete the box. `negative` receives a button only for
// YesNoCancel and null otherwise, since in the other sets a button that is not the affirmative one
// can mean just one thing.
QMessageBox* QtPrompts::createBox(QMessageBox::Icon icon, const QString& title, const QString& text, Buttons buttons,
                                  QWidget* parent, QAbstractButton** affirmative, QAbstractButton** negative)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(icon);
    box->setWindowTitle(title);
    box->setText(text);
    // A message may hold characters such as < that Qt would take for markup if it were left to
    // detect the format.
    box->setTextFormat(Qt::PlainText);
    QAbstractButton* yes = nullptr;
    QAbstractButton* notYes = nullptr;
    switch (buttons) {
    case Buttons::Ok: {
        QPushButton* ok = box->addButton(OkText, QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
        yes = ok;
        break;
    }
    case Buttons::OkCancel: {
        QPushButton* ok = box->addButton(OkText, QMessageBox::AcceptRole);
        QPushButton* cancel = box->addButton(CancelText, QMessageBox::RejectRole);
        box->setDefaultButton(ok);
        box->setEscapeButton(cancel);
        yes = ok;
        break;
    }
    case Buttons::YesNo: {
        QPushButton* yesButton = box->addButton(YesText, QMessageBox::YesRole);
        QPushButton* no = box->addButton(NoText, QMessageBox::NoRole);
        box->setDefaultButton(yesButton);
        box->setEscapeButton(no);
        yes = yesButton;
        break;
    }
    case Buttons::YesNoCancel: {
        QPushButton* yesButton = box->addButton(YesText, QMessageBox::YesRole);
        QPushButton* no = box->addButton(NoText, QMessageBox::NoRole);
        QPushButton* cancel = box->addButton(CancelText, QMessageBox::RejectRole);
        box->setDefaultButton(yesButton);
        // Esc must not mean No here: a caller may discard work on No, while Cancel leaves
        // everything as it was.
        box->setEscapeButton(cancel);
        yes = yesButton;
        notYes = no;
        break;
    }
    }
    if (affirmative)
        *affirmative = yes;
    if (negative)
        *negative = notYes;
    return box;
}

Answer QtPrompts::run(QMessageBox::Icon icon, const QString& title, const QString& text, Buttons buttons)
{
    QAbstractButton* affirmative = nullptr;
    QAbstractButton* negative = nullptr;
    QMessageBox* box = createBox(icon, title, text, buttons, dialogParent(), &affirmative, &negative);
    box->exec();
    // The button object, not its caption: a translation or a style may change the text.
    const bool agreed = box->clickedButton() == affirmative;
    // Without the null test, a box that reports no clicked button would match an absent
    // `negative`.
    const bool refused = negative && box->clickedButton() == negative;
    // The buttons die with the box, so both comparisons are made before this.
    delete box;
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return agreed ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo: return agreed ? Answer::Yes : Answer::No;
    // Clicking No gives agreed false and refused true, hence No; Cancel leaves both false and
    // falls through to Cancel.
    case Buttons::YesNoCancel: return agreed ? Answer::Yes : refused ? Answer::No : Answer::Cancel;
    }
    return Answer::Cancel;
}

Answer QtPrompts::confirmOkCancel(const QString& text)
{
    return run(QMessageBox::Question, QStringLiteral("確認"), text, Buttons::OkCancel);
}

Answer QtPrompts::confirmYesNo(const QString& text)
{
    return run(QMessageBox::Question, QStringLiteral("確認"), text, Buttons::YesNo);
}

Answer QtPrompts::confirmYesNoCancel(const QString& text)
{
    return run(QMessageBox::Question, QStringLiteral("確認"), text, Buttons::YesNoCancel);
}

Answer QtPrompts::warningOkCancel(const QString& text)
{
    return run(QMessageBox::Warning, QStringLiteral("警告"), text, Buttons::OkCancel);
}

// OK is the one possible answer, so the result of run() is dropped, as in the other calls with a
// single button.
void QtPrompts::warning(const QString& text)
{
    run(QMessageBox::Warning, QStringLiteral("警告"), text, Buttons::Ok);
}

void QtPrompts::error(const QString& text)
{
    run(QMessageBox::Critical, QStringLiteral("エラー"), text, Buttons::Ok);
}

void QtPrompts::information(const QString& text)
{
    run(QMessageBox::Information, QStringLiteral("情報"), text, Buttons::Ok);
}

void QtPrompts::plain(const QString& text)
{
    // Qt puts the application's name in the title bar of a window whose title is empty; a lone
    // space is the empty title the box is meant to have.
    run(QMessageBox::NoIcon, QStringLiteral(" "), text, Buttons::Ok);
}

void QtPrompts::applicationError(const QString& text)
{
    run(QMessageBox::Critical, ApplicationTitle, text, Buttons::Ok);
}

} // namespace cs
