// The sheet book: 40 telephone sheets with their fixed captions and key cells, the document-level
// state the editor keeps beside it, and resetBook. Texts are code page 932 bytes.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace cs {

// The book is numbered from 1 everywhere (sheets 1..40, captions 1..10, keys 1..30).
template <typename T, int N>
class Numbered {
public:
    static constexpr int count = N;
    T& operator[](int n) { return items_[static_cast<size_t>(n - 1)]; }
    const T& operator[](int n) const { return items_[static_cast<size_t>(n - 1)]; }
    static constexpr bool contains(int n) { return n >= 1 && n <= N; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const Numbered&) const = default;

private:
    std::array<T, N> items_{};
};

constexpr int SheetCount = 40;
constexpr int FixedLabelCount = 10;
constexpr int KeyCount = 30;

// Stored as a signed 32-bit value; a file may carry a value outside the two named ones.
enum class PhoneType : std::int32_t { Buttons30 = 0, Buttons18 = 1 };
enum class ImagePlacement : std::int32_t { Stretch = 0, Tile = 1 };

// Byte-wide fields: any byte value can be held, the named ones are the meaningful ones.
enum class TextAlignment : std::uint8_t { LeftJustify = 0, RightJustify = 1, Center = 2 };
enum class TextLayout : std::uint8_t { Top = 0, Center = 1, Bottom = 2 };

using FontStyleSet = std::uint8_t;
namespace FontStyle {
constexpr FontStyleSet Plain = 0;
constexpr FontStyleSet Bold = 1;
constexpr FontStyleSet Italic = 2;
constexpr FontStyleSet Underline = 4;
constexpr FontStyleSet StrikeOut = 8;
} // namespace FontStyle

// Colours are 0x00BBGGRR, red in the low byte.
using Color = std::int32_t;
constexpr Color Black = 0;
constexpr Color White = 0xFFFFFF;

// Wider values keep only their low byte, as a byte-wide field does.
constexpr TextAlignment toAlignment(std::int64_t v) { return static_cast<TextAlignment>(static_cast<std::uint8_t>(v)); }
constexpr TextLayout toLayout(std::int64_t v) { return static_cast<TextLayout>(static_cast<std::uint8_t>(v)); }
constexpr FontStyleSet toFontStyle(std::int64_t v) { return static_cast<FontStyleSet>(static_cast<std::uint8_t>(v)); }

struct FixedLabel {
    QByteArray text;
    Color textColor = Black;
    QByteArray fontName;
    FontStyleSet fontStyle = FontStyle::Plain;
    std::int32_t fontSize = 0;
    bool operator==(const FixedLabel&) const = default;
};

struct KeyCell {
    TextAlignment alignment = TextAlignment::Center;
    TextLayout layout = TextLayout::Center;
    QByteArray line1;
    QByteArray line2;
    Color backColor = White;
    Color textColor = Black;
    QByteArray fontName;
    FontStyleSet fontStyle = FontStyle::Plain;
    std::int32_t fontSize = 0;
    bool operator==(const KeyCell&) const = default;
};

struct Sheet {
    std::int32_t reservedNumber = 0;
    QByteArray name;
    PhoneType phoneType = PhoneType::Buttons18;
    QByteArray backgroundImageFile;
    ImagePlacement imagePlacement = ImagePlacement::Stretch;
    Numbered<FixedLabel, FixedLabelCount> fixedLabels;
    Numbered<KeyCell, KeyCount> keys;
    bool operator==(const Sheet&) const = default;
};

struct SheetBook {
    Numbered<Sheet, SheetCount> sheets;
    bool operator==(const SheetBook&) const = default;
};

// Editor state kept beside the book and never saved.
struct DocumentState {
    int currentSheet = 1;
    int currentKey = 1;       // a position 1..30, always a visible one
    int keyNumberOffset = 0;  // 0 for 30 buttons, 6 for 18
    int displayedPhoneType = -1;
    bool editing = false;
    int currentFixedLabel = 7;
};

// Code page 932 texts of the defaults.
QByteArray defaultFixedLabelText(int label); // label 1..10
QByteArray defaultFontName();                // "ＭＳ Ｐゴシック"
QByteArray sheetNameFontName();              // "ＭＳ ゴシック"

// Every sheet back to its defaults and the document state to its start values
// (currentFixedLabel is left as it is).
void resetBook(SheetBook& book, DocumentState& state);

// Key positions: p = (row - 1) * 6 + column, row 1 at the bottom. A Buttons18 sheet uses the
// three middle rows only; any other stored phone type shows no key at all.
constexpr int FirstPosition18 = 7;
constexpr int LastPosition18 = 24;
bool isPositionVisible(PhoneType type, int position);
int keyNumberOffsetFor(PhoneType type);  // 0 or 6
int firstPositionFor(PhoneType type);    // 1 or 7

// The key record of the selection: keys[currentKey - keyNumberOffset] of the current sheet.
KeyCell& selectedKey(SheetBook& book, const DocumentState& state);
const KeyCell& selectedKey(const SheetBook& book, const DocumentState& state);

} // namespace cs
