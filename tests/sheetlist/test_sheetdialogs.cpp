// The sheet selection and sheet list register dialogs with their real widgets: what they show,
// the ways to decide or register, the keys, the name fields' limits and their settings.
#include "cp932text.h"
#include "scripteddesktop.h"
#include "sheetlist/sheetlistdialog.h"
#include "sheetlist/sheetselectiondialog.h"
#include "testfiles.h"
#include "typing.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace cs;
using test::sjis;

namespace {

// Sheets are numbered from 1 and the array is indexed by that number, so the loop includes
// SheetCount itself. Sheet i is named 内線 followed by 200 + i, except sheet 5, which stays empty to
// show how an unnamed sheet appears.
SheetBook namedBook()
{
    SheetBook book;
    for (int i = 1; i <= SheetCount; ++i)
        book.sheets[i].name = i == 5 ? QByteArray() : sjis(QStringLiteral("内線%1").arg(200 + i));
    return book;
}

// Looks a control up by its object name, as a plain QWidget unless another type is given. Most
// callers use the result without testing it, so the warning is what tells which name or type did
// not match.
template <typename T = QWidget>
T* child(QWidget& dialog, const QString& name)
{
    T* w = dialog.findChild<T*>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

// Keyboard focus and QApplication::focusWidget() depend on an active window, so tests call this
// before sending keys. If the window does not become active in time, QVERIFY records the failure
// and returns from this helper only, not from the calling test.
void showAndActivate(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

// Each test builds a dialog on a temporary directory, shows it without a modal loop and works it
// through mouse and key events. The outcome is then read from the dialog object, which outlives
// its closing: chosenSheet() for the selection, registered() for the register. Settings files in
// the directory show what was stored on closing.
class TestSheetDialogs : public QObject {
    Q_OBJECT
private slots:
    void selectionListsTheSheetsInTwoColumns()
    {
        QTemporaryDir dir;
        test::ScriptedDesktop desktop;
        const SheetBook book = namedBook();
        TfrmIchiran dialog(book, 12, dir.path() + QLatin1Char('/'), &desktop);
        showAndActivate(dialog);
        QListWidget* list = dialog.list();
        QCOMPARE(list->count(), SheetCount);
        QCOMPARE(list->item(0)->text(), QStringLiteral("(01) 内線201"));
        // An empty name still leaves its number and the blank after it, so the entry can be
        // recognised and chosen.
        QCOMPARE(list->item(4)->text(), QStringLiteral("(05) "));
        QCOMPARE(list->item(39)->text(), QStringLiteral("(40) 内線240"));
        // Rows count from 0 and sheets from 1, so sheet 12 is row 11.
        QCOMPARE(list->currentRow(), 11);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("電話機シート選択"));
        // The desktop was asked to show the busy state at least once, and a depth back at 0 means
        // that each start was matched by an end.
        QVERIFY(desktop.busyCalls > 0);
        QCOMPARE(desktop.busyDepth, 0);
        // Every entry in sight: 1..20 down the left column, 21..40 down the right.
        const QRect view = list->viewport()->rect();
        for (int row = 0; row < SheetCount; ++row) {
            const QRect r = list->visualItemRect(list->item(row));
            QVERIFY2(view.contains(r), qPrintable(QStringLiteral("entry %1 at %2,%3").arg(row + 1).arg(r.x()).arg(r.y())));
            // The partner is the entry at the same height in the left column: row 27 is compared
            // with row 7. For rows below 20 it is the entry itself, so "further right" must be
            // false there and true from row 20 on.
            const QRect partner = list->visualItemRect(list->item(row % 20));
            QCOMPARE(r.top(), partner.top());
            QCOMPARE(r.left() > partner.left(), row >= 20);
        }
        dialog.reject();
    }

    void aCurrentSheetOutsideTheBookPreselectsTheFirst()
    {
        QTemporaryDir dir;
        const SheetBook book;
        // Sheets start at 1, so 0 names none and would give row -1. The list then has to start on
        // its first row, so that there is always an entry to decide on. A null desktop is accepted
        // as well.
        TfrmIchiran dialog(book, 0, dir.path() + QLatin1Char('/'), nullptr);
        showAndActivate(dialog);
        QCOMPARE(dialog.list()->currentRow(), 0);
        dialog.reject();
    }

    // The numbers select the case in the switch of the test below; each row must lead to the same
    // result.
    void threeWaysToDecide_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("decide button") << 0;
        QTest::newRow("double click") << 1;
        QTest::newRow("enter in the list") << 2;
    }

    void threeWaysToDecide()
    {
        QFETCH(int, way);
        QTemporaryDir dir;
        const SheetBook book = namedBook();
        TfrmIchiran dialog(book, 12, dir.path() + QLatin1Char('/'), nullptr);
        showAndActivate(dialog);
        QListWidget* list = dialog.list();
        const QRect entry = list->visualItemRect(list->item(29));
        // A single click only moves the selection. The dialog stays open, and the three ways that
        // follow decide on the entry already selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(list->currentRow(), 29);
        switch (way) {
        case 0: QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("Button1")), Qt::LeftButton); break;
        case 1: QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center()); break;
        // The key goes to the list and not to a button, so the list itself has to pass Enter on as
        // a decision.
        case 2: QTest::keyClick(list, Qt::Key_Return); break;
        }
        QVERIFY(!dialog.isVisible());
        // Row 29 is sheet 30.
        QCOMPARE(dialog.chosenSheet(), 30);
    }

    void cancelAndCloseChooseNothing()
    {
        QTemporaryDir dir;
        const SheetBook book = namedBook();
        // Both ways of leaving without a choice have to behave alike: the cancel button and the
        // window's close box. They share one directory, so the second dialog starts from the
        // settings the first one stored.
        for (const bool closeBox : {false, true}) {
            TfrmIchiran dialog(book, 3, dir.path() + QLatin1Char('/'), nullptr);
            showAndActivate(dialog);
            // Moving away from the preselected sheet means that a choice wrongly taken over would
            // show up as 21 and not stay hidden.
            dialog.list()->setCurrentRow(20);
            if (closeBox)
                dialog.close();
            else
                QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("Button2")), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            // 0 stands for "nothing chosen", which is free for this because sheet numbers start at
            // 1.
            QCOMPARE(dialog.chosenSheet(), 0);
        }
        // However it closed, it wrote its place and title.
        const QByteArray ini = test::readFile(dir.filePath(QStringLiteral("Cardscriber.ini")));
        QVERIFY(ini.contains("[Ichiran]"));
        QVERIFY(ini.contains("Caption="));
    }

    void selectionTakesItsTitleFromTheSettings()
    {
        QTemporaryDir dir;
        // The caption is stored in code page 932, as the file has no byte order mark, and has to
        // replace the built-in title.
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("Cardscriber.ini")), "[Ichiran]\r\nCaption=" + sjis("どの電話？") + "\r\n"));
        const SheetBook book;
        TfrmIchiran dialog(book, 1, dir.path() + QLatin1Char('/'), nullptr);
        showAndActivate(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("どの電話？"));
        dialog.reject();
    }

    void registerShowsAndStoresEveryRow()
    {
        QTemporaryDir dir;
        test::ScriptedDesktop desktop;
        SheetBook book = namedBook();
        // Sheet 9 gets 30 buttons and sheet 11 a value that is neither of the two types the rows
        // offer. Sheet 10 keeps the default, so three neighbouring rows show three different
        // cases.
        book.sheets[9].phoneType = PhoneType::Buttons30;
        book.sheets[11].phoneType = PhoneType(5);
        TfrmNaisen dialog(sheetRowsOf(book), dir.path() + QLatin1Char('/'), &desktop);
        showAndActivate(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("電話機シート一覧設定"));
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("edtName07"))->text(), QStringLiteral("内線207"));
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("edtName05"))->text(), QString());
        // Row i: RadioButton(2i - 1) is 30 buttons, RadioButton(2i) 18; an unknown type shows 18.
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton17"))->isChecked());
        QCOMPARE(child<QRadioButton>(dialog, QStringLiteral("RadioButton17"))->text(), QStringLiteral("30ボタン"));
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton20"))->isChecked());
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton22"))->isChecked());
        QCOMPARE(QApplication::focusWidget(), child(dialog, QStringLiteral("Button2")));

        // Row 9 to 18 buttons, row 10 to 30: each row's buttons are its own sheet's.
        QTest::mouseClick(child(dialog, QStringLiteral("RadioButton18")), Qt::LeftButton);
        QTest::mouseClick(child(dialog, QStringLiteral("RadioButton19")), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton18"))->isChecked());
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton19"))->isChecked());
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton17"))->isChecked() == false);
        auto* name10 = child<QLineEdit>(dialog, QStringLiteral("edtName10"));
        name10->setFocus();
        // Receiving the focus selects the whole name, which is why a single Delete empties the
        // field here and why the text typed into row 40 replaces its old name.
        QVERIFY(name10->hasSelectedText());
        QTest::keyClick(name10, Qt::Key_Delete);
        auto* name40 = child<QLineEdit>(dialog, QStringLiteral("edtName40"));
        name40->setFocus();
        test::typeText(name40, QStringLiteral("受付"));
        QTest::mouseClick(child(dialog, QStringLiteral("Button2")), Qt::LeftButton);

        QVERIFY(dialog.registered().has_value());
        // The rows count from 0 here, unlike the sheets of the book: expected[8] is sheet 9.
        SheetRows expected = sheetRowsOf(book);
        expected[8].phoneType = PhoneType::Buttons18;
        expected[9] = SheetRow{QByteArray(), PhoneType::Buttons30};
        // This row was not touched, but its unknown type was shown as 18 buttons, and registering
        // stores what is shown.
        expected[10].phoneType = PhoneType::Buttons18;
        expected[39].name = sjis("受付");
        // All rows are compared at once, so a change that slipped into any other row fails as
        // well.
        QVERIFY(*dialog.registered() == expected);
        // Registering also stores the dialog's own settings, and those of this dialog go to the
        // second file.
        QVERIFY(test::readFile(dir.filePath(QStringLiteral("Cardscriber2.ini"))).contains("[Naisen]"));
        QCOMPARE(desktop.busyDepth, 0);
    }

    void cancelRegistersNothing()
    {
        QTemporaryDir dir;
        for (const bool closeBox : {false, true}) {
            TfrmNaisen dialog(sheetRowsOf(namedBook()), dir.path() + QLatin1Char('/'), nullptr);
            showAndActivate(dialog);
            // The edit makes sure there is something to discard; without it, a cancel that
            // registered the rows would be harder to notice.
            child<QLineEdit>(dialog, QStringLiteral("edtName01"))->setText(QStringLiteral("変更"));
            if (closeBox)
                dialog.close();
            else
                QTest::mouseClick(child(dialog, QStringLiteral("Button1")), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            // An empty result differs from a set of unchanged rows, so a caller can tell
            // cancelling from registering without edits.
            QVERIFY(!dialog.registered().has_value());
        }
    }

    void keysMoveTheFocusInRowOrder()
    {
        QTemporaryDir dir;
        SheetBook book;
        // Row 1 now has its first button checked and row 2, left at the default, its second. The
        // expected order below shows that the focus visits only the checked button of a row:
        // RadioButton1, then RadioButton4.
        book.sheets[1].phoneType = PhoneType::Buttons30;
        TfrmNaisen dialog(sheetRowsOf(book), dir.path() + QLatin1Char('/'), nullptr);
        showAndActivate(dialog);
        const QStringList order = {QStringLiteral("Button2"), QStringLiteral("Button1"), QStringLiteral("edtName01"),
                                   QStringLiteral("RadioButton1"), QStringLiteral("edtName02"), QStringLiteral("RadioButton4")};
        // Odd steps use Down and even steps Enter, as both have to move forward. Step 2 sends
        // Enter to the cancel button, which must go on to the first name and not close the dialog.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
        }
        // Up goes back; on a phone type button it moves the focus, not the check.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtName02"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RadioButton1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // By default an arrow key on a radio button can move the check to its neighbour; here the
        // check has to stay while the focus leaves.
        QVERIFY(child<QRadioButton>(dialog, QStringLiteral("RadioButton1"))->isChecked());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtName01"));
        // Enter on the register button moves on and registers nothing.
        child(dialog, QStringLiteral("Button2"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
        dialog.reject();
    }

    void nameFieldsKeepToSixteenBytesOfCodePage932()
    {
        QTemporaryDir dir;
        TfrmNaisen dialog(sheetRowsOf(SheetBook{}), dir.path() + QLatin1Char('/'), nullptr);
        showAndActivate(dialog);
        auto* field = child<QLineEdit>(dialog, QStringLiteral("edtName03"));
        field->setFocus();
        // The Hangul character does not exist in code page 932 and is dropped while the characters
        // around it stay. The five that remain take two bytes each, 10 in all.
        test::typeText(field, QStringLiteral("営業한部①髙"));
        QCOMPARE(field->text(), QStringLiteral("営業部①髙"));
        // Six bytes are free, so three of the five characters go in and fill the field to 16.
        test::typeText(field, QStringLiteral("一二三四五"));
        QCOMPARE(field->text(), QStringLiteral("営業部①髙一二三"));
        // Even a single-byte character no longer fits, so the encoded size must still be 16
        // afterwards.
        test::typeText(field, QStringLiteral("A"));
        QCOMPARE(cp932::encode(field->text())->size(), 16);

        // A paste from a clipboard holding no text leaves the selected name alone.
        QApplication::clipboard()->clear();
        // The name is selected first because an empty paste that replaced the selection would
        // delete it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("営業部①髙一二三"));
        QApplication::clipboard()->setText(QStringLiteral("総務"));
        field->selectAll();
        // The selected text gives up its bytes before the limit is applied, so a full field still
        // accepts the new name.
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("総務"));
        dialog.reject();
    }

    // A conversion or a paste longer than the field keeps what fits and says why the rest is
    // missing; so does a character typed into a full field.
    void nameFieldsTakeWhatFitsAndSaySo()
    {
        QTemporaryDir dir;
        TfrmNaisen dialog(sheetRowsOf(namedBook()), dir.path() + QLatin1Char('/'), nullptr);
        showAndActivate(dialog);
        auto* field = child<QLineEdit>(dialog, QStringLiteral("edtName04"));
        field->setFocus();
        QVERIFY(field->hasSelectedText());
        // The note must give the limit and, in brackets, exactly the characters that were left
        // out. The three steps below drop different characters, so the note of an earlier step
        // cannot satisfy a later check.
        const auto noteNames = [](const QString& dropped) {
            const QString note = QToolTip::text();
            return note.contains(QStringLiteral("16バイト")) && note.contains(QStringLiteral("「%1」").arg(dropped));
        };

        QToolTip::hideText();
        // This is text still being composed: nine characters, or 18 bytes, already more than the
        // field holds. It is followed by a separate commit, the way an input method delivers a
        // conversion.
        QInputMethodEvent composing(QStringLiteral("とうきょうほんしゃ"), {});
        QApplication::sendEvent(field, &composing);
        QInputMethodEvent committed;
        // Ten characters make 20 bytes. The name selected on focus is replaced, so the first eight
        // fit and the last two have to be named in the note.
        committed.setCommitString(QStringLiteral("東京本社営業部第二課"));
        QApplication::sendEvent(field, &committed);
        QCOMPARE(field->text(), QStringLiteral("東京本社営業部第"));
        QVERIFY2(noteNames(QStringLiteral("二課")), qPrintable(QToolTip::text()));

        QToolTip::hideText();
        test::typeText(field, QStringLiteral("い"));
        QCOMPARE(field->text(), QStringLiteral("東京本社営業部第"));
        QVERIFY2(noteNames(QStringLiteral("い")), qPrintable(QToolTip::text()));

        QToolTip::hideText();
        QApplication::clipboard()->setText(QStringLiteral("ABC総務部"));
        // Selects the last four of the eight characters, which leaves 8 bytes in use and 8 free.
        // "ABC総務" needs 7 of them, and the last character would need two where one is left, so the
        // field ends at 15 bytes.
        field->setSelection(4, 4);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("東京本社ABC総務"));
        QVERIFY2(noteNames(QStringLiteral("部")), qPrintable(QToolTip::text()));

        QTest::mouseClick(child(dialog, QStringLiteral("Button2")), Qt::LeftButton);
        QVERIFY(dialog.registered().has_value());
        // The shortened text is what gets registered. Index 3 is sheet 4, the row edited above.
        QCOMPARE(dialog.registered()->at(3).name, sjis(QStringLiteral("東京本社ABC総務")));
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestSheetDialogs)
#include "test_sheetdialogs.moc"
