// Saves a picture of the main window for looking at it without a desktop (not a test):
//   cardscriber-snapshot OUT.png          the window as it first appears
//   cardscriber-snapshot OUT.png edit     key 01 typed in two lines, key 02 open in its edit box
#include "app/application.h"
#include "app/mainwindow.h"
#include "desktop/qtdialogs.h"
#include "typing.h"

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
    if (argc > 2 && QByteArray(argv[2]) == "edit") {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return 1;
        editTwoKeys(window);
    }
    QTest::qWait(300);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
