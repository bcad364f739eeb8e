// The sheet book's defaults, resetBook and the key-position rules.
#include "model/cp932.h"
#include "model/sheetbook.h"

#include <QtTest>

using namespace cs;

// Checks what resetBook() sets in a SheetBook and its DocumentState, and how positions on the
// phone relate to the keys of a sheet. Sheets, fixed labels and keys are counted from 1. A phone
// with 18 buttons uses the middle of the 30 positions, so an offset links a position to its key,
// and selectedKey() subtracts it. The last test covers values wider than the byte that a field
// keeps.
class TestSheetBook : public QObject {
    Q_OBJECT
private slots:
    void resetGivesEveryDefault();
    void resetLeavesCurrentFixedLabel();
    void visiblePositions();
    void selectedKeyUsesOffset();
    void byteFieldsKeepLowByte();
};

void TestSheetBook::resetGivesEveryDefault()
{
    SheetBook book;
    DocumentState state;
    // Dirty everything first so that the reset has something to undo.
    for (Sheet& s : book.sheets) {
        s.name = "x";
        s.phoneType = PhoneType::Buttons30;
        s.backgroundImageFile = "/p.bmp";
        s.imagePlacement = ImagePlacement::Tile;
        for (KeyCell& k : s.keys)
            k = KeyCell{TextAlignment::LeftJustify, TextLayout::Bottom, "a", "b", 1, 2, "f", 3, 4};
    }
    // The state begins away from its defaults too, so the checks below show that the reset wrote
    // them.
    state = DocumentState{5, 12, 0, 0, true, 7};
    resetBook(book, state);

    QCOMPARE(state.currentSheet, 1);
    QCOMPARE(state.currentKey, 1);
    QCOMPARE(state.keyNumberOffset, 0);
    QCOMPARE(state.displayedPhoneType, -1);
    QCOMPARE(state.editing, false);

    const QStringList captions{QStringLiteral("メニュー"), QStringLiteral("発歴／前頁"), QStringLiteral("着歴／次頁"),
                               QStringLiteral("電話帳"), QStringLiteral("フラッシュ"), QStringLiteral("機\u3000能"),
                               QStringLiteral("スピーカ"), QStringLiteral("短\u3000縮"), QStringLiteral("発\u3000信"),
                               QStringLiteral("保\u3000留")};
    const QByteArray font = cp932::encode(QStringLiteral("ＭＳ Ｐゴシック")).value();
    for (int n = 1; n <= SheetCount; ++n) {
        const Sheet& s = book.sheets[n];
        // Sheet 1 gets 10, sheet 2 gets 11, and so on.
        QCOMPARE(s.reservedNumber, n + 9);
        QVERIFY(s.name.isEmpty());
        QCOMPARE(s.phoneType, PhoneType::Buttons18);
        QCOMPARE(s.imagePlacement, ImagePlacement::Stretch);
        QVERIFY(s.backgroundImageFile.isEmpty());
        for (int j = 1; j <= FixedLabelCount; ++j) {
            const FixedLabel& l = s.fixedLabels[j];
            // The list counts from 0 and the labels from 1, hence j - 1.
            QCOMPARE(cp932::decode(l.text).value_or("?"), captions[j - 1]);
            QCOMPARE(l.textColor, 0);
            QCOMPARE(l.fontName, font);
            QCOMPARE(l.fontStyle, FontStyle::Bold);
            QCOMPARE(l.fontSize, 11);
        }
        for (int k = 1; k <= KeyCount; ++k) {
            const KeyCell& key = s.keys[k];
            // Compares the whole cell at once. The parentheses keep the macro from splitting the
            // braces at their commas.
            QCOMPARE(key, (KeyCell{TextAlignment::Center, TextLayout::Center, "", "", 16777215, 0, font, 0, 9}));
        }
    }
}

void TestSheetBook::resetLeavesCurrentFixedLabel()
{
    SheetBook book;
    DocumentState state;
    // The reset leaves this one field to the caller, so a value set before the call is still there
    // afterwards.
    state.currentFixedLabel = 9;
    resetBook(book, state);
    QCOMPARE(state.currentFixedLabel, 9);
}

void TestSheetBook::visiblePositions()
{
    for (int p = 1; p <= 30; ++p) {
        QVERIFY(isPositionVisible(PhoneType::Buttons30, p));
        // Positions 7 to 24 are the 18 that this phone shows: 6 and 25 are already outside.
        QCOMPARE(isPositionVisible(PhoneType::Buttons18, p), p >= 7 && p <= 24);
        // A value that is neither phone type shows no position, rather than falling back to one of
        // the two.
        QVERIFY(!isPositionVisible(static_cast<PhoneType>(2), p));
    }
    QVERIFY(!isPositionVisible(PhoneType::Buttons30, 0));
    QVERIFY(!isPositionVisible(PhoneType::Buttons30, 31));
    // Position is key plus offset: on 18 buttons key 1 sits at 1 + 6 = 7, the first position, and
    // key 18 at 24.
    QCOMPARE(keyNumberOffsetFor(PhoneType::Buttons18), 6);
    QCOMPARE(keyNumberOffsetFor(PhoneType::Buttons30), 0);
    QCOMPARE(firstPositionFor(PhoneType::Buttons18), 7);
    QCOMPARE(firstPositionFor(PhoneType::Buttons30), 1);
}

void TestSheetBook::selectedKeyUsesOffset()
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    book.sheets[3].keys[4].line1 = "four";
    state.currentSheet = 3;
    // currentKey holds a position, not an index into keys: 10 - 6 = 4.
    state.currentKey = 10;
    state.keyNumberOffset = 6;
    QCOMPARE(selectedKey(book, state).line1, QByteArray("four"));
    // The result is a reference into the book, so writing through it changes the sheet itself.
    selectedKey(book, state).line2 = "x";
    QCOMPARE(book.sheets[3].keys[4].line2, QByteArray("x"));
}

void TestSheetBook::byteFieldsKeepLowByte()
{
    QCOMPARE(toFontStyle(15), FontStyleSet(15));
    // 0x1FF loses its upper bit and leaves 0xFF. In the same way 257 becomes 1, 258 becomes 2 and
    // -1 becomes 255.
    QCOMPARE(toFontStyle(0x1FF), FontStyleSet(0xFF));
    QCOMPARE(toFontStyle(256 + 1), FontStyle::Bold);
    QCOMPARE(static_cast<int>(toAlignment(258)), 2);
    QCOMPARE(static_cast<int>(toLayout(-1)), 255);
}

QTEST_APPLESS_MAIN(TestSheetBook)
#include "test_sheetbook.moc"
