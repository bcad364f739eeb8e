// Saves a picture of the main window for looking at it without a desktop (not a test):
//   cardscriber-snapshot OUT.png          the window as it first appears
//   cardscriber-snapshot OUT.png edit     key 01 typed in two lines, key 02 open in its edit box
//   cardscriber-snapshot OUT.png format   key 01 typed, then bold, larger, right and bottom aligned;
//                                         the hold caption chosen and made bigger
//   cardscriber-snapshot OUT.png kotei    the fixed caption editor
#include "app/application.h"
#include "app/mainwindow.h"
#include "desktop/qtdialogs.h"
#include "editor/fixedcaptioneditor.h"
#include "typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using cs::test::typeText;

void editTwoKeys(cs::TfrmPrint30& window)
{
    QWidget* key01 = window.findChild<QWidget*>(QStringLiteral("Label071"));
    QTest::mouseClick(key01, Qt::LeftButton);
    QTest::mouseDClick(key01, Qt::LeftButton);
    typeText(QStringLiteral("総務"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    typeText(QStringLiteral("内線12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeText(QStringLiteral("経理"));
}

void formatKey(cs::TfrmPrint30& window)
{
    QWidget* key01 = window.findChild<QWidget*>(QStringLiteral("Label071"));
    QTest::mouseClick(key01, Qt::LeftButton);
    QTest::mouseDClick(key01, Qt::LeftButton);
    typeText(QStringLiteral("総務"));
    for (const char* button : {"ToolButton431", "ToolButton421", "ToolButton421", "ToolButton443", "ToolButton446"})
        QTest::mouseClick(window.findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Kotei04")), Qt::LeftButton);
    auto* size = window.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    size->setFocus();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("16"));
}

} // namespace

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (argc < 2)
        return 2;
    cs::QtDesktop desktop;
    cs::TfrmPrint30 window(desktop.desktop());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    if (argc > 2 && (QByteArray(argv[2]) == "edit" || QByteArray(argv[2]) == "format")) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return 1;
        if (QByteArray(argv[2]) == "format")
            formatKey(window);
        else
            editTwoKeys(window);
    }
    if (argc > 2 && QByteArray(argv[2]) == "kotei") {
        cs::TfrmKotei dialog(window.workDir(), window.session(), desktop.desktop(), &window);
        dialog.show();
        QTest::qWait(300);
        return dialog.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    }
    QTest::qWait(300);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
