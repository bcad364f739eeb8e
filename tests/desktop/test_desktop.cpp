// The real Qt side of the desktop seam: message boxes with their titles, icons and buttons, the
// font list from fontconfig, the colour conversion.
#include "desktop/printerfonts.h"
#include "convert/qtcolor.h"
#include "desktop/qtdialogs.h"
#include "desktop/qtprompts.h"
#include "desktop/translations.h"
#include "desktop/widgetplacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <xcb/xcb.h>

using namespace cs;

// Runs the program's prompts, window placement, file filters, font names and colour conversion
// against real Qt and compares the results with fixed values. A message box blocks its caller, so
// messageBoxes() first queues a callback through answerNextBox() and then calls the prompt. The
// callback runs in the box's own event loop, fills a Seen and closes the box, which lets the
// prompt return; the checks then read the Seen and the returned Answer. The other tests call the
// functions directly, and the one on Japanese family names needs the IPA fonts installed.
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// Record taken while the box is open, since the box can no longer be asked once the prompt has
// returned. If no box was found the defaults stay, and the empty text then fails the comparison in
// messageBoxes().
struct Seen {
    QString title;  // as the window system shows it
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// The title bar's text. On X11 that is the window's _NET_WM_NAME, which Qt fills with the
// application name when a window's own title is empty; elsewhere the window's title.
QString shownTitle(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // nativeInterface() gives null where the application does not run on X11, so the pointer is
    // tested before connection() is called through it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return window->windowTitle();
    xcb_connection_t* c = x11->connection();
    // Waits for the server's answer to one name. The 0 lets the server create an atom it does not
    // know yet, and a failed request gives XCB_ATOM_NONE. The reply is allocated by xcb and
    // belongs to the caller, so it is freed here; free() accepts null.
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, qstrlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    const xcb_atom_t netWmName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    // The first 0 leaves the property in place after reading. The length of 1024 counts units of
    // four bytes, so up to 4096 bytes of title are fetched.
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), netWmName, utf8, 0, 1024), nullptr);
    QString title;
    // The value carries no terminating zero, so its length has to be passed along.
    if (r)
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return title;
}

// Looks at the box once it is open, then presses the button with this caption, or Escape.
void answerNextBox(Seen& seen, const QString& press)
{
    // The timer fires once an event loop runs, which is the one of the modal box. `seen` is held
    // by reference and must outlive the prompt call; `press` is copied.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Trimmed, so a title of blanks alone equals the empty title that the "plain" row expects.
        seen.title = shownTitle(box).trimmed();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        // The order of buttons in a box follows the platform's layout. Sorting makes the list
        // comparable with the expected ones, which are written in sorted order.
        seen.buttons.sort();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The caption has to match whole, mnemonic included: "はい(&Y)", not "はい".
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // `kind` is matched as text in messageBoxes() to pick the prompt method, so a new kind needs a
    // branch there too. An empty `press` stands for the Escape key.
    void messageBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("answer");
        // These lists must be in QString's sort order, by code unit: "OK" before kana, hiragana
        // before katakana. That is why いいえ precedes はい, and キャンセル comes last.
        const QStringList okCancel{"OK", "キャンセル"};
        const QStringList yesNo{"いいえ(&N)", "はい(&Y)"};
        const QStringList ok{"OK"};
        QTest::newRow("confirm OK") << "confirmOkCancel" << "OK" << "確認" << QMessageBox::Question << okCancel << int(Answer::Ok);
        QTest::newRow("confirm Escape") << "confirmOkCancel" << "" << "確認" << QMessageBox::Question << okCancel << int(Answer::Cancel);
        QTest::newRow("yes") << "confirmYesNo" << "はい(&Y)" << "確認" << QMessageBox::Question << yesNo << int(Answer::Yes);
        QTest::newRow("no") << "confirmYesNo" << "いいえ(&N)" << "確認" << QMessageBox::Question << yesNo << int(Answer::No);
        // Without a cancel button Escape counts as No. The confirmYesNoCancel rows below have one,
        // and there Escape gives Cancel.
        QTest::newRow("Escape is no") << "confirmYesNo" << "" << "確認" << QMessageBox::Question << yesNo << int(Answer::No);
        const QStringList yesNoCancel{"いいえ(&N)", "はい(&Y)", "キャンセル"};
        QTest::newRow("unsaved yes") << "confirmYesNoCancel" << "はい(&Y)" << "確認" << QMessageBox::Question << yesNoCancel << int(Answer::Yes);
        QTest::newRow("unsaved no") << "confirmYesNoCancel" << "いいえ(&N)" << "確認" << QMessageBox::Question << yesNoCancel << int(Answer::No);
        QTest::newRow("unsaved cancel") << "confirmYesNoCancel" << "キャンセル" << "確認" << QMessageBox::Question << yesNoCancel << int(Answer::Cancel);
        QTest::newRow("unsaved Escape is cancel") << "confirmYesNoCancel" << "" << "確認" << QMessageBox::Question << yesNoCancel << int(Answer::Cancel);
        QTest::newRow("warning cancel") << "warningOkCancel" << "キャンセル" << "警告" << QMessageBox::Warning << okCancel << int(Answer::Cancel);
        QTest::newRow("warning") << "warning" << "OK" << "警告" << QMessageBox::Warning << ok << int(Answer::Ok);
        QTest::newRow("error") << "error" << "OK" << "エラー" << QMessageBox::Critical << ok << int(Answer::Ok);
        QTest::newRow("information") << "information" << "OK" << "情報" << QMessageBox::Information << ok << int(Answer::Ok);
        QTest::newRow("plain") << "plain" << "OK" << "" << QMessageBox::NoIcon << ok << int(Answer::Ok);
        QTest::newRow("general error") << "applicationError" << "OK" << "カードスクライバ" << QMessageBox::Critical << ok << int(Answer::Ok);
    }

    void messageBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, press);
        QFETCH(QString, title);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QStringList, buttons);
        QFETCH(int, answer);
        QtPrompts prompts;
        Seen seen;
        const QString text = QStringLiteral("終了してもよろしいですか？");
        // Must come before the prompt call, which does not return until the box is closed.
        answerNextBox(seen, press);
        // Prompts without a return value leave this at Ok, which is why their rows expect
        // Answer::Ok.
        Answer got = Answer::Ok;
        if (kind == "confirmOkCancel") got = prompts.confirmOkCancel(text);
        else if (kind == "confirmYesNo") got = prompts.confirmYesNo(text);
        else if (kind == "confirmYesNoCancel") got = prompts.confirmYesNoCancel(text);
        else if (kind == "warningOkCancel") got = prompts.warningOkCancel(text);
        else if (kind == "warning") prompts.warning(text);
        else if (kind == "error") prompts.error(text);
        else if (kind == "information") prompts.information(text);
        else if (kind == "plain") prompts.plain(text);
        else if (kind == "applicationError") prompts.applicationError(text);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(int(got), answer);
    }

    // "wayland-egl" is there so that the rule covers more than the exact name "wayland".
    void windowPositionRule_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("reported");
        QTest::newRow("Wayland") << "wayland" << false;
        QTest::newRow("Wayland with EGL") << "wayland-egl" << false;
        QTest::newRow("X11") << "xcb" << true;
        QTest::newRow("offscreen") << "offscreen" << true;
        QTest::newRow("Windows") << "windows" << true;
    }

    void windowPositionRule()
    {
        QFETCH(QString, platform);
        QFETCH(bool, reported);
        QCOMPARE(platformReportsWindowPosition(platform), reported);
        QWidget window;
        window.setWindowTitle(QStringLiteral("題"));
        window.setGeometry(40, 50, 300, 200);
        // The platform name is passed in, so both outcomes can be checked on one machine. Caption
        // and size must come through in either case; positionKnown alone depends on the platform.
        // The window is never shown, so its geometry is just what was set.
        const WindowValues values = windowValuesOf(window, platform);
        QCOMPARE(values.positionKnown, reported);
        QCOMPARE(values.caption, QStringLiteral("題"));
        QCOMPARE(QSize(values.width, values.height), QSize(300, 200));
    }

    void windowValuesAskTheRunningPlatform()
    {
        QWidget window;
        // Without a platform argument the running one has to be used. The second check is needed
        // because the first would also hold if both sides were false.
        QCOMPARE(windowValuesOf(window).positionKnown, platformReportsWindowPosition(QGuiApplication::platformName()));
        QVERIFY(windowValuesOf(window).positionKnown);  // this test runs on offscreen or X11
    }

    void fileFilters()
    {
        QCOMPARE(QtFileDialogs::nameFilter(FileFilter{QStringLiteral("示名条片ﾌｧｲﾙ"), QStringLiteral("*.tmr")}),
                 QStringLiteral("示名条片ﾌｧｲﾙ (*.tmr)"));
        // Four filters are expected, and the first must offer the bitmap and both JPEG patterns
        // together. Its description is left open by contains().
        QCOMPARE(QtFileDialogs::pictureFilters().size(), 4);
        QVERIFY(QtFileDialogs::pictureFilters().constFirst().contains(QStringLiteral("*.bmp *.jpg *.jpeg")));
    }

    // A name counts as usable when at least one of its characters takes two bytes in the Japanese
    // code page. In "나눔明朝" the Hangul has no place there, but the two kanji are enough; half-width
    // kana take one byte and do not count.
    void printerFontRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("Japanese name") << "IPAゴシック" << true;
        QTest::newRow("full-width Latin") << "ＭＳ Ｐゴシック" << true;
        QTest::newRow("Latin") << "DejaVu Sans" << false;
        QTest::newRow("half-width kana are single bytes") << "ｺﾞｼｯｸ" << false;
        QTest::newRow("characters outside the code page") << "나눔고딕" << false;
        QTest::newRow("double-byte after them") << "나눔明朝" << true;
        QTest::newRow("empty") << "" << false;
    }

    void printerFontRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QCOMPARE(isPrinterFontUsable(name), usable);
    }

    void japaneseFontsUnderTheirJapaneseNames()
    {
        // The full list also holds English family names, so "IPAGothic" serves as the probe for
        // whether the fonts are installed.
        const QStringList all = allPrinterFontNames();
        if (!all.contains(QStringLiteral("IPAGothic"))) {
            // CI installs them: there a missing package is a failure, not a reason to look away.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("the IPA fonts are not installed");
            QSKIP("the IPA fonts are not installed");
        }
        const QStringList usable = printerFonts();
        QVERIFY(usable.contains(QStringLiteral("IPAゴシック")));
        QVERIFY(usable.contains(QStringLiteral("IPA P明朝")));
        // A family known by its Japanese name must not be offered a second time under its English
        // one.
        QVERIFY(!usable.contains(QStringLiteral("IPAGothic")));
        QCOMPARE(japaneseFamilyName(QStringLiteral("IPAPGothic")), QStringLiteral("IPA Pゴシック"));
        // A name with no Japanese counterpart comes back unchanged.
        QCOMPARE(japaneseFamilyName(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    }

    void colours()
    {
        // Color keeps red in its lowest byte and blue in its highest. So 0xF0CAA6 is blue F0,
        // green CA, red A6, and the reverse turns 12, 34, 56 into 0x563412. The three bytes
        // differ, so a swapped channel shows.
        QCOMPARE(toQColor(0x0000FF), QColor(255, 0, 0));
        QCOMPARE(toQColor(0xF0CAA6), QColor(0xA6, 0xCA, 0xF0));
        QCOMPARE(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    }

    void japaneseQtTexts()
    {
        // translate() returns its source text when no translator knows it, so "Cancel" would come
        // back without this call. Qt Test runs the slots in the order declared, so messageBoxes()
        // gets its Japanese captions before this translator is installed.
        QVERIFY(installQtJapaneseTranslation(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    }
};

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"
