// Formatting through the real widgets of the main window: the key group's boxes, radio buttons
// and tool buttons, the fixed caption group and its captions on the canvas, the caption editor;
// then the book saved, read back and rendered.
#include "editor/fixedcaptioneditor.h"
#include "model/sheetbookfile.h"
#include "render/renderer.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

using namespace cs;
using namespace cs::test;
using K = ScriptedDesktop::Kind;

namespace {

QImage renderBook(const SheetBook& book, int dpi)
{
    QImage image(qRound(210.0 / 25.4 * dpi), qRound(297.0 / 25.4 * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    Subroutins units;
    RenderContext context;
    context.units = &units;
    SheetSource source;
    source.book = &book;
    source.keyNumberOffset = keyNumberOffsetFor(book.sheets[1].phoneType);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    source.sheetPicture = picture;
    QPainter painter(&image);
    renderSheet(painter, dpi, Qt::white, source, context);
    return image;
}

int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (row[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}

// The bounding box of the pixels in the area that are not white.
QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class FormattingTest : public QObject {
    Q_OBJECT

private:
    WindowFixture f;

    QComboBox* box(const char* name) const { return f.find<QComboBox>(QString::fromLatin1(name)); }
    // Typed into a size box as a user does: its text selected, then the digits one by one.
    void typeInto(QComboBox* combo, const QString& text)
    {
        combo->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    }
    KeyCell& selected() const { return f.key(1, 10 - 6); }

private slots:
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void keyGroupEndToEnd()
    {
        f.clickKey(10);
        const QStringList fonts = f.window->printerFonts();

        // The size box, typed: each digit applies, one Undo goes back to the size before.
        typeInto(box("ComboBox2"), QStringLiteral("14"));
        QCOMPARE(selected().fontSize, 14);
        QCOMPARE(f.editState(), QStringLiteral("U----"));
        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(selected().fontSize, 9);
        QCOMPARE(box("ComboBox2")->currentText(), QStringLiteral("9"));
        typeInto(box("ComboBox2"), QStringLiteral("100"));
        QCOMPARE(selected().fontSize, 72);
        QCOMPARE(box("ComboBox2")->currentText(), QStringLiteral("72"));
        typeInto(box("ComboBox2"), QStringLiteral("12"));

        // The name box's list, built only when it first opens, lists every name.
        QComboBox* names = box("ComboBox1");
        QVERIFY(names->isEditable());
        names->showPopup();
        QTRY_VERIFY(names->view()->isVisible());
        QCOMPARE(names->view()->model()->rowCount(), names->count());
        names->hidePopup();

        // A name the printer lacks puts the box back.
        names->setEditText(QStringLiteral("Ｘ"));
        QCOMPARE(names->currentText(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(selected().fontName, sjis("ＭＳ Ｐゴシック"));
        if (!fonts.isEmpty()) {
            names->setCurrentIndex(names->findText(fonts.constLast()));
            QCOMPARE(selected().fontName, sjis(fonts.constLast()));
        }

        // Radio buttons and their tool buttons.
        f.click(QStringLiteral("RadioButton3"));
        QCOMPARE(selected().alignment, TextAlignment::RightJustify);
        QVERIFY(f.view().caption(10)->alignment() & Qt::AlignRight);
        f.click(QStringLiteral("ToolButton446"));
        QCOMPARE(selected().layout, TextLayout::Bottom);
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton6"))->isChecked());
        f.click(QStringLiteral("ToolButton441"));
        QVERIFY(f.find<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
        QCOMPARE(selected().alignment, TextAlignment::LeftJustify);

        // Text typed into the open editor survives a tool button and shows in the new format.
        f.doubleClickKey(10);
        typeText(QStringLiteral("営業"));
        f.click(QStringLiteral("ToolButton431"));
        f.click(QStringLiteral("ToolButton421"));
        QVERIFY(f.doc().state.editing);
        QCOMPARE(selected().line1, sjis("営業"));
        QCOMPARE(f.memo(10)->toPlainText(), QStringLiteral("営業"));
        QVERIFY(f.memo(10)->font().bold());
        QCOMPARE(f.memo(10)->font().pointSize(), 13);
        QCOMPARE(selected().fontSize, 13);
        QCOMPARE(selected().fontStyle, FontStyle::Bold);

        // The background colour through the button, with the editor still open.
        f.desktop->expectColor(0x0000FF);
        f.click(QStringLiteral("ToolButton411"));
        QCOMPARE(selected().backColor, 0x0000FF);
        QCOMPARE(f.view().panel(10)->color(), QColor(255, 0, 0));
        f.clickKey(11);

        const QString path = f.folder->filePath(QStringLiteral("formatted.tmr"));
        f.desktop->expectFile(K::SaveFile, path).expect(K::Information, QStringLiteral("保存が終了しました。"));
        f.click(QStringLiteral("ToolButton113"));
        SheetBook read;
        QVERIFY(!readSheetBook(path, read));
        QVERIFY(read.sheets[1].keys[4] == selected());
        QCOMPARE(read.sheets[1].keys[4].backColor, 0x0000FF);
        QCOMPARE(read.sheets[1].keys[4].alignment, TextAlignment::LeftJustify);

        // What the canvas shows is what is printed: the red key is on the page.
        SheetBook plain;
        DocumentState state;
        resetBook(plain, state);
        const int red = countPixels(renderBook(read, 96), qRgb(255, 0, 0));
        QVERIFY(red - countPixels(renderBook(plain, 96), qRgb(255, 0, 0)) > 1000);
    }

    void fixedCaptionGroupEndToEnd()
    {
        auto* group = f.find<QGroupBox>(QStringLiteral("KoteiGroup"));
        QCOMPARE(group->title(), QStringLiteral("[固定文字：スピーカ]"));
        QVERIFY(f.view().fixedCaption(7)->framed());

        QTest::mouseClick(f.find(QStringLiteral("Kotei04")), Qt::LeftButton);
        QCOMPARE(f.doc().state.currentFixedLabel, 10);
        QCOMPARE(group->title(), QStringLiteral("[固定文字：保　留]"));
        QVERIFY(f.view().fixedCaption(10)->framed());
        QVERIFY(!f.view().fixedCaption(7)->framed());

        // A bigger caption keeps its bottom edge and its centre.
        QLabel* caption = f.find<QLabel>(QStringLiteral("Kotei04"));
        const int heightBefore = caption->height();
        typeInto(box("ComboBox4"), QStringLiteral("20"));
        QCOMPARE(f.doc().sheet().fixedLabels[10].fontSize, 20);
        QVERIFY(caption->height() > heightBefore);
        QCOMPARE(caption->y() + caption->height(), 813);
        QVERIFY(qAbs(caption->x() + caption->width() / 2 - 386) <= 1);

        f.desktop->expectColor(0x00FF00);
        f.click(QStringLiteral("ToolButton511"));
        QCOMPARE(f.doc().sheet().fixedLabels[10].textColor, 0x00FF00);
        QCOMPARE(f.editState(), QStringLiteral("U----"));
        f.trigger(QStringLiteral("Undo1"));
        QCOMPARE(f.doc().sheet().fixedLabels[10].textColor, Black);
        QCOMPARE(f.doc().sheet().fixedLabels[10].fontSize, 20);

        // The caption prints at its new size: its ink on the page is taller than at 11 points.
        SheetBook before;
        DocumentState state;
        resetBook(before, state);
        // Only caption 10 lies in this part of the page at 300 dpi.
        const QRect area(1400, 2760, 550, 300);
        const QRect big = inkBox(renderBook(f.doc().book, 300), area);
        const QRect small = inkBox(renderBook(before, 300), area);
        QVERIFY(!small.isEmpty());
        QVERIFY2(big.height() > small.height() * 3 / 2, qPrintable(QStringLiteral("%1 against %2").arg(big.height()).arg(small.height())));
        QVERIFY(big.width() > small.width() * 3 / 2);
    }

    // The name boxes list the name they show: the faces the books were made with, drawn here by
    // their stand-ins, are offered under their own names, and a face this machine lacks is listed
    // while a key or caption in it is shown.
    void fontNameBoxesListTheNameTheyShow()
    {
        QComboBox* keyNames = box("ComboBox1");
        QComboBox* captionNames = box("ComboBox3");
        for (QComboBox* names : {keyNames, captionNames}) {
            QCOMPARE(names->currentText(), QStringLiteral("ＭＳ Ｐゴシック"));
            QVERIFY(names->findText(QStringLiteral("ＭＳ Ｐゴシック")) >= 0);
            QVERIFY(names->findText(QStringLiteral("ＭＳ 明朝")) >= 0);
        }
        QVERIFY(f.window->printerFonts().contains(QStringLiteral("ＭＳ Ｐゴシック")));

        const QByteArray elsewhere = sjis(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
        f.key(1, 10 - 6).fontName = elsewhere;
        f.doc().sheet().fixedLabels[7].fontName = elsewhere;
        f.window->session().showWholeSheet();
        f.clickKey(10);
        for (QComboBox* names : {keyNames, captionNames}) {
            QCOMPARE(names->currentText(), QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
            const int at = names->findText(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
            QVERIFY(at >= 0);
            // Chosen from the list, the name it already has changes nothing.
            names->setCurrentIndex(at);
        }
        QCOMPARE(f.key(1, 10 - 6).fontName, elsewhere);
        QCOMPARE(f.doc().sheet().fixedLabels[7].fontName, elsewhere);
        QCOMPARE(f.editState().left(1), QStringLiteral("-"));

        // Another key in a face the printer offers: the extra name leaves the key box's list.
        f.clickKey(11);
        QCOMPARE(keyNames->currentText(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(keyNames->findText(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")), -1);
        QCOMPARE(captionNames->findText(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")), 0);
    }

    void captionEditorOpensFromTheMenuAndRegisters()
    {
        bool checked = false;
        QTimer::singleShot(0, [this, &checked] {
            auto* dialog = qobject_cast<TfrmKotei*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Whatever a failed check leaves behind, the dialog closes.
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("固定文字編集"));
            QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<QWidget*>(QStringLiteral("Button2")));
            // Down goes to Cancel, then to the bottom field.
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->field(10)));
            QCOMPARE(dialog->field(10)->selectedText(), QStringLiteral("保　留"));
            press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->field(9)));
            dialog->field(6)->clear();
            dialog->field(5)->setText(QStringLiteral("ﾌﾗｯｼｭ"));
            QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
            checked = true;
        });
        f.trigger(QStringLiteral("N16"));
        QVERIFY(checked);
        QCOMPARE(f.doc().sheet().fixedLabels[6].text, QByteArray());
        QCOMPARE(f.doc().sheet().fixedLabels[5].text, sjis("ﾌﾗｯｼｭ"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("Kotei06"))->text(), QStringLiteral("ﾌﾗｯｼｭ"));
        QCOMPARE(f.doc().book.sheets[2].fixedLabels[6].text, sjis("機　能"));
    }

    void captionEditorRestoresDefaultsOnlyWhenRegistered()
    {
        EditorSession& session = f.window->session();
        FixedCaptionTexts texts = session.fixedCaptionTexts();
        for (int j = 1; j <= FixedLabelCount; ++j)
            texts[static_cast<size_t>(j)] = sjis("旧") + QByteArray::number(j);
        session.setFixedCaptionTexts(texts);
        const auto defaults = [this] {
            for (int j = 1; j <= FixedLabelCount; ++j)
                if (f.doc().sheet().fixedLabels[j].text != defaultFixedLabelText(j))
                    return false;
            return true;
        };
        {
            TfrmKotei dialog(f.window->workDir(), session, f.window->desktop(), f.window.get());
            dialog.show();
            QCOMPARE(dialog.field(8)->text(), QStringLiteral("旧8"));
            f.desktop->expect(K::ConfirmOkCancel, QStringLiteral("初期値に戻しますか？"), Answer::Cancel);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button21")), Qt::LeftButton);
            QCOMPARE(dialog.field(8)->text(), QStringLiteral("旧8"));
            f.desktop->expect(K::ConfirmOkCancel, QStringLiteral("初期値に戻しますか？"), Answer::Ok);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button21")), Qt::LeftButton);
            QCOMPARE(dialog.field(8)->text(), QStringLiteral("短　縮"));
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
        }
        QCOMPARE(f.doc().sheet().fixedLabels[8].text, sjis("旧8"));
        {
            TfrmKotei dialog(f.window->workDir(), session, f.window->desktop(), f.window.get());
            dialog.show();
            f.desktop->expect(K::ConfirmOkCancel, QStringLiteral("初期値に戻しますか？"), Answer::Ok);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button21")), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        }
        // The hidden labels 1..4 too.
        QVERIFY(defaults());
    }

    void captionEditorTakesPlaceAndTitleFromTheSettings()
    {
        const QString ini = f.window->workDir() + MainSettingsFile;
        // "固定" and "文字" in code page 932.
        QVERIFY(test::writeFile(ini, "[Kotei]\r\nTop=60\r\nLeft=90\r\nCaption=\x8c\xc5\x92\xe8\x95\xb6\x8e\x9a\r\n"));
        const int busyBefore = f.desktop->busyCalls;
        {
            TfrmKotei dialog(f.window->workDir(), f.window->session(), f.window->desktop(), f.window.get());
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("固定文字"));
            QCOMPARE(dialog.pos(), QPoint(90, 60));
            QVERIFY(f.desktop->busyCalls > busyBefore);
            QCOMPARE(f.desktop->busyDepth, 0);
            dialog.move(30, 40);
            dialog.close();
        }
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY2(written.contains("Top=40") && written.contains("Left=30"), written.constData());
    }

    void captionFieldsRefuseWhatTheyCannotHold()
    {
        TfrmKotei dialog(f.window->workDir(), f.window->session(), f.window->desktop(), f.window.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* field = dialog.field(7);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        typeText(field, QStringLiteral("一二三四五六七八九十十"));
        QCOMPARE(field->text(), QStringLiteral("一二三四五六七八九十"));
        field->clear();
        typeText(field, QStringLiteral("a😀b"));
        QCOMPARE(field->text(), QStringLiteral("ab"));
        QCOMPARE(field->palette().color(QPalette::Base), skyBlue());

        // A clipboard holding no text leaves the selected text alone.
        auto* picture = new QMimeData;
        picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(picture);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("ab"));

        // Round the focus order: from the top field down to register, and back up.
        dialog.field(5)->setFocus();
        QTRY_VERIFY(dialog.field(5)->hasFocus());
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>(QStringLiteral("Button2")));
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.field(5)));
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.field(6)));
        QCOMPARE(field->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        dialog.reject();
    }
};

QTEST_MAIN(FormattingTest)
#include "test_formatting.moc"
