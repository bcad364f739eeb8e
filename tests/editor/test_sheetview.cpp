// The sheet view on its own: layout of the canvas, the two phone layouts, key drawing, the name
// box and the fixed captions, driven through the real widgets.
#include "cp932text.h"
#include "editor/session.h"
#include "editor/sheetview.h"
#include "convert/qtcolor.h"
#include "model/cp932.h"
#include "scripteddesktop.h"
#include "typing.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QInputMethodEvent>

using namespace cs;
using cs::test::ScriptedDesktop;

using test::sjis;
using test::typeText;

// Builds a real SheetView on a fresh session for each test or data row, then drives it by clicks,
// typing and focus changes and reads the widgets back by object name. The document is often
// written directly, which redraws nothing, so a test then calls showKey(), showFixedLabels() or
// showWholeSheet() before it looks. Widget names carry the canvas position from 1 to 30, while
// stored keys are numbered from 1; eighteen keys sit at positions 7 to 24, so key 1 is then found
// at "Panel07".
class SheetViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<EditorSession> session;
    // Not owned here: it is created for the host, and after cleanup() the pointer is stale until
    // the next init().
    SheetView* view = nullptr;
    // Returns a writable document although the method is const, because the const covers the
    // pointer to the session and not the session.
    EditorDocument& doc() const { return session->document(); }

    // Searches the host and everything below it for a child of type T with this name. A miss
    // aborts the whole run, so callers may use the result without a null check; a misspelt name
    // therefore ends the program instead of failing one test.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* w = host->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString groupTitle(const char* name) const { return find<QGroupBox>(QString::fromLatin1(name))->title(); }
    // The caption's name is the number label's name with a 1 added: position 7 has its number in
    // "Label07" and its caption in "Label071".
    QString captionText(int p) const { return find<KeyCaption>(QStringLiteral("Label%1").arg(twoDigits(p)) + "1")->text(); }
    // isHidden() asks whether the cell itself was hidden. isVisible() would also depend on the
    // cell's parents being shown.
    bool cellShown(int p) const { return !find(QStringLiteral("Panel") + twoDigits(p))->isHidden(); }
    bool selectedLook(int p) const { return find<KeyPanel>(QStringLiteral("Panel") + twoDigits(p))->selectedLook(); }
    void click(const char* name) { QTest::mouseClick(find(QString::fromLatin1(name)), Qt::LeftButton); }

private slots:
    void init()
    {
        host = std::make_unique<QWidget>();
        host->resize(760, 700);
        desktop = std::make_unique<ScriptedDesktop>();
        session = std::make_unique<EditorSession>(desktop->desktop());
        view = new SheetView(*session, host.get());
        view->settingsGroup()->move(0, 0);
        view->sheetArea()->move(270, 0);
        // Started after the view exists, so that the first showing has widgets to go to.
        session->start();
        host->show();
        // The focus and picture tests need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup()
    {
        // Checked here for every test in this class, so a test that sets an expectation needs no
        // check of its own.
        VERIFY_DESKTOP(*desktop);
        // The host goes first because the view works on the session by reference; its widgets must
        // be gone before the session is.
        host.reset();
        session.reset();
    }

    // A key whose text would leave its cell on paper shows its number in red, and its cell and
    // number say why; the same key with a text that fits shows neither.
    void keysThatWillNotFitOnPaperAreMarked()
    {
        const int p = 7;  // key 1 of the 18-key sheet
        KeyCell& key = doc().book.sheets[doc().state.currentSheet].keys[p - doc().state.keyNumberOffset];
        QLabel* number = view->numberLabel(p);
        // Taken before the text is changed, as the colour that must come back later. The next
        // check makes sure it is not red already, which would make the test pass for nothing.
        const QColor normal = number->palette().color(QPalette::WindowText);
        QVERIFY(normal != QColor(Qt::red));
        key.fontSize = 7;
        key.line1 = sjis(QStringLiteral("営業"));
        key.line2 = sjis(QStringLiteral("第一営業部第二課長"));
        view->showKey(p);
        QCOMPARE(number->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(number->toolTip(), QStringLiteral("2行目が長すぎて、印刷するとキーからはみ出します。"));
        QCOMPARE(view->caption(p)->toolTip(), number->toolTip());
        // The mark belongs to one key; its neighbour must stay without a hint.
        QVERIFY(view->numberLabel(p + 1)->toolTip().isEmpty());

        key.line2 = sjis(QStringLiteral("第一課"));
        // Redrawing has to take the mark away as well as set it, for both the colour and the two
        // tool tips.
        view->showKey(p);
        QCOMPARE(number->palette().color(QPalette::WindowText), normal);
        QVERIFY(number->toolTip().isEmpty());
        QVERIFY(view->caption(p)->toolTip().isEmpty());
    }

    void firstShowingLaysOutEighteenKeys()
    {
        QCOMPARE(doc().state.currentKey, 7);
        QCOMPARE(doc().state.keyNumberOffset, 6);
        QCOMPARE(doc().state.displayedPhoneType, 1);
        QVERIFY(!find(QStringLiteral("Image418"))->isHidden());
        QVERIFY(find(QStringLiteral("Image430"))->isHidden());
        QVERIFY(find(QStringLiteral("Image1"))->isHidden());
        for (int p = 1; p <= 30; ++p) {
            // Eighteen keys use the three middle rows of the five: positions 7 to 24.
            const bool middle = p >= 7 && p <= 24;
            QCOMPARE(cellShown(p), middle);
            QCOMPARE(!find(QStringLiteral("Label") + twoDigits(p))->isHidden(), middle);
            QCOMPARE(selectedLook(p), p == 7);
        }
        // The printed number is the key number, not the position: 7 - 6 = 1, and 24 - 6 = 18 in
        // the check below.
        QCOMPARE(find<QLabel>(QStringLiteral("Label07"))->text(), QStringLiteral("01"));
        QCOMPARE(find<QLabel>(QStringLiteral("Label24"))->text(), QStringLiteral("18"));
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton8"))->isChecked());
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton9"))->isChecked());
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
        QVERIFY(find<QRadioButton>(QStringLiteral("RadioButton5"))->isChecked());
        QCOMPARE(find<QLabel>(QStringLiteral("SheetNo"))->text(), QStringLiteral("01"));
        QCOMPARE(groupTitle("AutoGroup"), QStringLiteral("[オートダイヤル：01]"));
        QCOMPARE(groupTitle("KoteiGroup"), QStringLiteral("[固定文字：スピーカ]"));
        QCOMPARE(find<QComboBox>(QStringLiteral("ComboBox2"))->currentText(), QStringLiteral("9"));
        QCOMPARE(find<QComboBox>(QStringLiteral("ComboBox4"))->currentText(), QStringLiteral("11"));
        // The frame marks the current fixed caption. The session starts on label 7, and "Kotei01"
        // is the widget that shows it.
        QVERIFY(find<FixedCaptionLabel>(QStringLiteral("Kotei01"))->framed());
        QVERIFY(!find<FixedCaptionLabel>(QStringLiteral("Kotei04"))->framed());
    }

    void canvasGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // Positions fill rows of six from the bottom left, 66 pixels apart across and 45 apart
        // upwards. Position 30 is column 5, row 4 counted from 0: x = 35 + 5 * 66 = 365 and y =
        // 457 - 4 * 45 = 277. Cells hidden in the eighteen-key layout have their place too, so
        // these rows need no change of type.
        QTest::newRow("bottom left cell") << "Panel01" << QRect(35, 457, 67, 27);
        QTest::newRow("top right cell") << "Panel30" << QRect(365, 277, 67, 27);
        QTest::newRow("cell 07") << "Panel07" << QRect(35, 412, 67, 27);
        // Measured from the corner of its cell, unlike the number and the edit box, which are
        // placed on the canvas.
        QTest::newRow("caption in its cell") << "Label071" << QRect(1, 1, 65, 26);
        QTest::newRow("number below cell") << "Label07" << QRect(63, 442, 12, 12);
        QTest::newRow("number 30") << "Label30" << QRect(393, 307, 12, 12);
        // The box starts 2 pixels left of and above its cell at (35, 412). Its name has no leading
        // zero, unlike those of the cells.
        QTest::newRow("edit box 7") << "Memo7" << QRect(33, 410, 66, 34);
        QTest::newRow("edit box 30") << "Memo30" << QRect(363, 275, 66, 34);
        QTest::newRow("sheet picture") << "Image2" << QRect(0, 1, 458, 880);
        QTest::newRow("canvas") << "MainPanel" << QRect(0, 0, 458, 880);
    }

    void canvasGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // The one edit box stands on the selected key and takes its name.
        if (name == QLatin1String("Memo30")) {
            // The type comes first: position 30 is no key of the eighteen, and a change of type
            // made afterwards would move the selection away.
            session->choosePhoneType(PhoneType::Buttons30);
            session->selectKey(30);
        }
        QWidget* w = find(name);
        // The canvas lies in the scroll area and its position follows the scrolling, so its size
        // alone is compared.
        if (name == QLatin1String("MainPanel"))
            QCOMPARE(w->size(), geometry.size());
        else
            QCOMPARE(w->geometry(), geometry);
    }

    void sheetAreaStartsScrolledToTheKeys()
    {
        auto* area = find<QScrollArea>(QStringLiteral("ScrollBox1"));
        QCOMPARE(area->width(), 483);
        QCOMPARE(area->verticalScrollBar()->value(), 267);
        for (const char* name : {"Memo31", "Memo32"}) {
            QWidget* catcher = find(QString::fromLatin1(name));
            // No size, yet not hidden: Qt gives no keyboard focus to a hidden widget, but it can
            // give it to one without any area.
            QCOMPARE(catcher->size(), QSize(0, 0));
            QVERIFY(!catcher->isHidden());
        }
    }

    void switchingThirtyToEighteenWhileATopKeyIsSelected()
    {
        Sheet& sheet = doc().sheet();
        sheet.keys[1].line1 = sjis(QStringLiteral("一番"));
        // Key 19 exists in the thirty-key layout alone, so it shows whether texts outlast a spell
        // with eighteen keys.
        sheet.keys[19].line1 = sjis(QStringLiteral("十九"));
        click("RadioButton7");
        QCOMPARE(sheet.phoneType, PhoneType::Buttons30);
        QCOMPARE(doc().state.currentKey, 1);
        QCOMPARE(captionText(1), QStringLiteral("一番"));
        QCOMPARE(captionText(19), QStringLiteral("十九"));
        QVERIFY(!find(QStringLiteral("Image430"))->isHidden());
        QVERIFY(find(QStringLiteral("Image418"))->isHidden());

        // Position 25 lies outside 7 to 24 and has no counterpart after the change back, which
        // forces the selection to move.
        session->selectKey(25);
        QCOMPARE(groupTitle("AutoGroup"), QStringLiteral("[オートダイヤル：25]"));

        click("RadioButton8");
        QCOMPARE(sheet.phoneType, PhoneType::Buttons18);
        QCOMPARE(doc().state.currentKey, 7);
        QCOMPARE(doc().state.keyNumberOffset, 6);
        QCOMPARE(groupTitle("AutoGroup"), QStringLiteral("[オートダイヤル：01]"));
        // The same key 1 that stood at position 1 now shows at position 7; the stored text has not
        // moved.
        QCOMPARE(captionText(7), QStringLiteral("一番"));
        // The outer edges of the two ranges that eighteen keys leave empty, 1 to 6 and 25 to 30.
        for (int p : {1, 6, 25, 30}) {
            QVERIFY(!cellShown(p));
            QVERIFY(find(QStringLiteral("Label") + twoDigits(p))->isHidden());
        }
        for (int p = 1; p <= 30; ++p)
            QCOMPARE(selectedLook(p), p == 7);

        // Back to thirty: the keys above 18 were kept and show again where they were.
        click("RadioButton7");
        QCOMPARE(captionText(19), QStringLiteral("十九"));
        QCOMPARE(sheet.keys[19].line1, sjis(QStringLiteral("十九")));
        QVERIFY(cellShown(25));
        QCOMPARE(find<QLabel>(QStringLiteral("Label25"))->text(), QStringLiteral("25"));
    }

    void clickOnTheCheckedPhoneTypeDoesNothing()
    {
        // Any position but 7 will do: a needless new layout would throw the selection back to the
        // first key.
        session->selectKey(10);
        click("RadioButton8");
        QCOMPARE(doc().state.currentKey, 10);
        QVERIFY(selectedLook(10));
        // Position 10 less the offset 6 gives key 4.
        QCOMPARE(groupTitle("AutoGroup"), QStringLiteral("[オートダイヤル：04]"));
    }

    void keyTextLines_data()
    {
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "総務" << "" << "総務";
        QTest::newRow("two lines") << "総務" << "内線12" << "総務\n内線12";
        // An empty first line leaves no blank line above the second.
        QTest::newRow("second line alone") << "" << "内線12" << "内線12";
        QTest::newRow("empty") << "" << "" << "";
    }

    void keyTextLines()
    {
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(QString, shown);
        // Key 3 is shown at position 9, hence the names with 9 and 09 below.
        KeyCell& key = doc().sheet().keys[3];
        key.line1 = sjis(line1);
        key.line2 = sjis(line2);
        key.alignment = TextAlignment::RightJustify;
        key.layout = TextLayout::Bottom;
        // Stored colours keep red in the lowest byte, so 0x0000FF is pure red and not blue.
        key.backColor = 0x0000FF;
        // The single edit box is named after the selected key, so position 9 must be selected
        // before "Memo9" can be found.
        session->selectKey(9);
        view->showKey(9);
        QCOMPARE(captionText(9), shown);
        QCOMPARE(find<KeyMemo>(QStringLiteral("Memo9"))->toPlainText(), shown);
        QCOMPARE(find<KeyCaption>(QStringLiteral("Label091"))->alignment(), Qt::AlignRight | Qt::AlignBottom);
        QCOMPARE(find<KeyPanel>(QStringLiteral("Panel09"))->color(), QColor(255, 0, 0));
    }

    void redrawReplacesWhatIsTypedInTheEditBox()
    {
        doc().sheet().keys[1].line1 = sjis(QStringLiteral("保存済"));
        auto* memo = find<KeyMemo>(QStringLiteral("Memo7"));
        // Text set in the box without a commit; the document still holds the other one.
        memo->setPlainText(QStringLiteral("入力中"));
        view->showKey(7);
        // A redraw takes the document as the truth and drops uncommitted text, so anything worth
        // keeping has to be committed first. The cursor goes back to the start.
        QCOMPARE(memo->toPlainText(), QStringLiteral("保存済"));
        QCOMPARE(memo->textCursor().position(), 0);
    }

    void showKeyOutsideTheLayoutDoesNothing()
    {
        // If the position were taken for a key number, this text would turn up in caption 1.
        doc().sheet().keys[1].line1 = sjis(QStringLiteral("X"));
        view->showKey(1);  // position 1 - offset 6 is no key
        QCOMPARE(captionText(1), QString());
    }

    void nameBoxStoresItsTextWhenLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Spaces at either end belong to the name and are not trimmed.
        QTest::newRow("with spaces") << "  営業部 " << "  営業部 ";
        QTest::newRow("empty") << "" << "";
        // Nine double-byte characters make 18 bytes; eight of them fill the 16 exactly.
        QTest::newRow("16 bytes at most") << "一二三四五六七八九" << "一二三四五六七八";
        // Fourteen letters and one double-byte character make 16 bytes, so the last character is
        // left out.
        QTest::newRow("mixed widths") << "ABCDEFGHIJKLMN漢字" << "ABCDEFGHIJKLMN漢";
        QTest::newRow("half-width kana are single bytes") << "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ" << "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ";
        // Characters that code page 932 lacks are dropped one by one, and those around them stay.
        QTest::newRow("characters without a code") << "경리a😀b" << "ab";
        QTest::newRow("extension rows kept") << "髙①㈱～" << "髙①㈱～";
    }

    void nameBoxStoresItsTextWhenLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        doc().sheet().name = sjis(QStringLiteral("旧名"));
        // Puts the stored name into the box; writing to the document alone does not.
        session->showWholeSheet();
        auto* box = find<QLineEdit>(QStringLiteral("edtName"));
        box->setFocus();
        QVERIFY(box->hasFocus());
        // Entering the box selects its whole text, so the first key pressed replaces the old name.
        QCOMPARE(box->selectedText(), QStringLiteral("旧名"));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
        // Clears the selected text. The row with the empty name depends on it, as it types nothing
        // that could replace the old name.
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, typed);
        // Typing alone stores nothing; the name goes into the book when the focus leaves the box.
        QCOMPARE(doc().sheet().name, sjis(QStringLiteral("旧名")));
        find(QStringLiteral("ScrollBox1"))->setFocus();
        QCOMPARE(cp932::toDisplay(doc().sheet().name), stored);
        QVERIFY(box->palette().color(QPalette::Base) != QColor(0xA6, 0xCA, 0xF0));
    }

    void leavingAnUntouchedNameKeepsItsBytes()
    {
        // 0x81 0x20 is no code page 932 character; it is shown but must not be rewritten.
        const QByteArray odd("\x81\x20X", 3);
        doc().sheet().name = odd;
        session->showWholeSheet();
        // Focus goes in and out without a keystroke. Leaving is what stores the name, so this is
        // the path on which a plain re-encoding could change the bytes.
        find(QStringLiteral("edtName"))->setFocus();
        find(QStringLiteral("ScrollBox1"))->setFocus();
        QCOMPARE(doc().sheet().name, odd);
    }

    // What does not fit into the 16 bytes is left out, never the whole conversion, and the user
    // is told why; a double-byte character is never split.
    void nameBoxTakesWhatFits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("composed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("dropped");
        // Ten double-byte characters are 20 bytes. The first eight are taken and the last two are
        // named to the user.
        QTest::newRow("conversion over the whole box") << "旧名" << "東京本社営業部第二課" << true << "東京本社営業部第" << "二課";
        QTest::newRow("conversion after single bytes") << "ABCDEFGHIJKLMN" << "漢字" << true << "ABCDEFGHIJKLMN漢" << "字";
        // Fifteen bytes are used and one is free, but the character needs two, so nothing is added
        // and the last byte stays unused.
        QTest::newRow("one byte left for a double-byte character") << "ABCDEFGHIJKLMNO" << "課" << true << "ABCDEFGHIJKLMNO" << "課";
        QTest::newRow("typed after 16 bytes") << "一二三四五六七八" << "い" << false << "一二三四五六七八" << "い";
    }

    void nameBoxTakesWhatFits()
    {
        QFETCH(QString, before);
        QFETCH(QString, entered);
        QFETCH(bool, composed);
        QFETCH(QString, after);
        QFETCH(QString, dropped);
        doc().sheet().name = sjis(before);
        session->showWholeSheet();
        auto* box = find<QLineEdit>(QStringLiteral("edtName"));
        box->setFocus();
        QVERIFY(box->hasFocus());
        // Whole-text replacement for the first row, as the box selects its text on entry.
        if (before != QStringLiteral("旧名"))
            QTest::keyClick(box, Qt::Key_End);
        // The tool tip is shared by the whole application and its text is read below, so one
        // raised earlier is asked to go first.
        QToolTip::hideText();
        // Plays an input method as Qt delivers it: one event with the text still being composed,
        // which is not yet part of the box's text, then one with an empty composition and the
        // final string. The limit must act on the second.
        if (composed) {
            QInputMethodEvent composing(entered, {});
            QApplication::sendEvent(box, &composing);
            QInputMethodEvent committed;
            committed.setCommitString(entered);
            QApplication::sendEvent(box, &committed);
        } else {
            typeText(box, entered);
        }
        // The box is already cut to size before it is left, so what the user sees is what will be
        // stored.
        QCOMPARE(box->text(), after);
        QVERIFY2(QToolTip::text().contains(QStringLiteral("16バイト")), qPrintable(QToolTip::text()));
        QVERIFY2(QToolTip::text().contains(QStringLiteral("「%1」").arg(dropped)), qPrintable(QToolTip::text()));
        find(QStringLiteral("ScrollBox1"))->setFocus();
        QCOMPARE(doc().sheet().name, sjis(after));
    }

    void missingPictureIsReportedAndTheBlankShown()
    {
        doc().sheet().backgroundImageFile = "/nonexistent/picture.bmp";
        // Has to be set before showWholeSheet(), which reports the missing file at once; cleanup()
        // then checks the desktop.
        desktop->expect(ScriptedDesktop::Kind::Error, QStringLiteral("画像ファイルが存在しません。"));
        session->showWholeSheet();
        const QImage shown = find<QLabel>(QStringLiteral("Image2"))->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(458, 880));
        QCOMPARE(shown.pixelColor(200, 400), QColor(Qt::white));
        // Showing the blank must not clear the name, or the sheet would lose its picture for good
        // when a file is missing for a while.
        QCOMPARE(doc().sheet().backgroundImageFile, QByteArray("/nonexistent/picture.bmp"));
    }

    void fixedCaptionsKeepTheirAnchors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("centre");
        // Columns are the label's index in the sheet, the lower edge and the horizontal centre.
        // Widget order and label index differ: "Kotei01" is label 7 and "Kotei06" is label 5.
        QTest::newRow("speaker") << "Kotei01" << 7 << 813 << 60;
        QTest::newRow("speed dial") << "Kotei02" << 8 << 813 << 157;
        QTest::newRow("call") << "Kotei03" << 9 << 813 << 248;
        QTest::newRow("hold") << "Kotei04" << 10 << 813 << 386;
        QTest::newRow("function") << "Kotei05" << 6 << 754 << 386;
        QTest::newRow("flash") << "Kotei06" << 5 << 699 << 386;
    }

    void fixedCaptionsKeepTheirAnchors()
    {
        QFETCH(QString, name);
        QFETCH(int, label);
        QFETCH(int, bottom);
        QFETCH(int, centre);
        auto* caption = find<FixedCaptionLabel>(name);
        // Larger and then smaller than the first size, so the caption has to grow and shrink
        // around the same anchor.
        for (int size : {11, 20, 7}) {
            doc().sheet().fixedLabels[label].fontSize = size;
            view->showFixedLabels();
            QCOMPARE(caption->text(), cp932::toDisplay(defaultFixedLabelText(label)));
            const QRect g = caption->geometry();
            // QRect::bottom() is one less than top plus height, so the edge is worked out by hand.
            QCOMPARE(g.top() + g.height(), bottom);
            const int w = g.width();
            // Half the width, with an odd width rounded to the even neighbour: 13 gives 6.5 and
            // becomes 6, 15 gives 7.5 and becomes 8. Plain integer division would put the second
            // case one pixel off.
            const int half = w % 2 == 0 ? w / 2 : ((w / 2) % 2 == 0 ? w / 2 : w / 2 + 1);
            QCOMPARE(g.left(), centre - half);
        }
        QCOMPARE(caption->framed(), label == 7);
    }

    // The captions print in their colour; the canvas shows them in it too.
    void fixedCaptionsShowTheirColour_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Color>("color");
        // Red is the lowest byte of a stored colour, so 0x0000FF is red here and 0xFF0000 in the
        // next row is blue.
        QTest::newRow("hold in red") << 10 << "Kotei04" << Color(0x0000FF);
        QTest::newRow("flash in blue") << 5 << "Kotei06" << Color(0xFF0000);
    }

    void fixedCaptionsShowTheirColour()
    {
        QFETCH(int, label);
        QFETCH(QString, name);
        QFETCH(Color, color);
        FixedLabel& l = doc().sheet().fixedLabels[label];
        l.textColor = color;
        // A large size gives enough solid pixels to count.
        l.fontSize = 20;
        view->showFixedLabels();
        auto* caption = find<FixedCaptionLabel>(name);
        // Neither label is the current one, so no frame adds pixels that are not text.
        QVERIFY(!caption->framed());
        // Grabbed through the parent, so the picture holds the caption together with what lies
        // behind it.
        const QImage shown = caption->parentWidget()->grab(caption->geometry()).toImage();
        const QColor wanted = toQColor(color);
        int inked = 0;
        int black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // Smoothed letter edges blend with the background, so a pixel counts when each
                // channel is within 40 of the wanted one: for red, (230, 30, 30) counts and (255,
                // 128, 128) does not.
                if (qAbs(c.red() - wanted.red()) < 40 && qAbs(c.green() - wanted.green()) < 40
                    && qAbs(c.blue() - wanted.blue()) < 40)
                    ++inked;
                if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                    ++black;
            }
        QVERIFY2(inked > 20, qPrintable(QStringLiteral("%1 pixels in the colour").arg(inked)));
        // Red or blue ink keeps one channel high even where it blends with a light background, so
        // a near-black pixel means text drawn in the wrong colour.
        QCOMPARE(black, 0);
    }
};

// Real widgets, focus and tool tips need the full application object, unlike tests of the session
// alone.
QTEST_MAIN(SheetViewTest)
#include "test_sheetview.moc"
