/*
 * Supplies the default texts, resets a book to them, and maps key positions on the phone to key
 * records. The defaults are converted from UTF-8 on first use and then shared by resetBook and the
 * accessor functions. A position counts over the full grid of 30, and subtracting the phone type's
 * offset gives the index into a sheet's keys.
 */
#include "sheetbook.h"

#include "cp932.h"
#include <QString>

namespace cs {
namespace {

// UTF-8 spellings of the defaults, converted once to code page 932 below.
const char* const fixedLabelTextsUtf8[FixedLabelCount] = {
    "メニュー", "発歴／前頁", "着歴／次頁", "電話帳", "フラッシュ",
    "機\u3000能", "スピーカ", "短\u3000縮", "発\u3000信", "保\u3000留",
};


QByteArray fromUtf8(const char* s)
{
    // value() throws when a text has no code page 932 form, so every default text must be
    // encodable.
    return cp932::encode(QString::fromUtf8(s)).value();
}

struct Defaults {
    QByteArray fixedTexts[FixedLabelCount];
    QByteArray font = fromUtf8("ＭＳ Ｐゴシック");
    QByteArray nameFont = fromUtf8("ＭＳ ゴシック");
    Defaults()
    {
        for (int i = 0; i < FixedLabelCount; ++i)
            fixedTexts[i] = fromUtf8(fixedLabelTextsUtf8[i]);
    }
};

const Defaults& defaults()
{
    static const Defaults d;
    return d;
}

} // namespace

QByteArray defaultFixedLabelText(int label)
{
    // Captions count from 1 and the array from 0; label is not range-checked and must be 1..10.
    return defaults().fixedTexts[label - 1];
}

QByteArray defaultFontName()
{
    return defaults().font;
}

QByteArray sheetNameFontName()
{
    return defaults().nameFont;
}

void resetBook(SheetBook& book, DocumentState& state)
{
    state.currentSheet = 1;
    // -1 equals neither named phone type, so no type counts as displayed yet.
    state.displayedPhoneType = -1;
    state.currentKey = 1;
    state.keyNumberOffset = 0;
    state.editing = false;

    const Defaults& d = defaults();
    for (int n = 1; n <= SheetCount; ++n) {
        Sheet& sheet = book.sheets[n];
        // Sheet 1 gets 10 and sheet 40 gets 49.
        sheet.reservedNumber = n + 9;
        sheet.name.clear();
        sheet.phoneType = PhoneType::Buttons18;
        for (int j = 1; j <= FixedLabelCount; ++j) {
            FixedLabel& label = sheet.fixedLabels[j];
            label.text = d.fixedTexts[j - 1];
            label.textColor = Black;
            label.fontName = d.font;
            label.fontStyle = FontStyle::Bold;
            label.fontSize = 11;
        }
        sheet.imagePlacement = ImagePlacement::Stretch;
        sheet.backgroundImageFile.clear();
        for (int k = 1; k <= KeyCount; ++k) {
            KeyCell& key = sheet.keys[k];
            key.alignment = TextAlignment::Center;
            key.layout = TextLayout::Center;
            key.line1.clear();
            key.line2.clear();
            key.backColor = White;
            key.textColor = Black;
            key.fontName = d.font;
            key.fontStyle = FontStyle::Plain;
            key.fontSize = 9;
        }
    }
}

bool isPositionVisible(PhoneType type, int position)
{
    // The range test comes first, so that even a 30-button sheet rejects 0 and 31.
    if (position < 1 || position > KeyCount)
        return false;
    if (type == PhoneType::Buttons30)
        return true;
    if (type == PhoneType::Buttons18)
        return position >= FirstPosition18 && position <= LastPosition18;
    return false;
}

int keyNumberOffsetFor(PhoneType type)
{
    // Position 7 minus 6 is key 1, and position 24 is key 18. A stored type outside the named ones
    // also gets 6, although it shows no key.
    return type == PhoneType::Buttons30 ? 0 : 6;
}

int firstPositionFor(PhoneType type)
{
    return type == PhoneType::Buttons30 ? 1 : FirstPosition18;
}

KeyCell& selectedKey(SheetBook& book, const DocumentState& state)
{
    // The difference must lie in 1..30, as the index is not checked; currentKey and
    // keyNumberOffset therefore have to change together. With position 7 and offset 6 this is
    // keys[1].
    return book.sheets[state.currentSheet].keys[state.currentKey - state.keyNumberOffset];
}

const KeyCell& selectedKey(const SheetBook& book, const DocumentState& state)
{
    return book.sheets[state.currentSheet].keys[state.currentKey - state.keyNumberOffset];
}

} // namespace cs
