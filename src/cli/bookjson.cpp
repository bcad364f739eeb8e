/*
 * Converts a whole sheet book to a JSON object and back. bookToJson and bookFromJson walk the
 * sheets and pass down a place such as sheets[3].keys[12], to which each helper adds its own part.
 * A helper that meets a bad value throws a Failure with that place, and the two public functions
 * catch it and return its JsonError, so no Failure leaves this code. JSON arrays count from 0
 * while the book's arrays are used from 1, so each crossing between them shifts the index by one.
 */
#include "bookjson.h"

#include "model/cp932.h"
#include "model/sheetbookfile.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <set>

namespace cs {
namespace {

// Carries the error straight up from any depth, which spares the helpers from passing results
// back. A new public function that calls them needs its own catch.
struct Failure {
    JsonError error;
};

// The dot is added only when there is a base: an empty base with "sheets" and 3 gives sheets[3],
// and that with "keys" and 12 gives sheets[3].keys[12].
QString indexed(const QString& base, const char* array, qsizetype index)
{
    return QStringLiteral("%1%2%3[%4]").arg(base, base.isEmpty() ? QString() : QStringLiteral("."), QLatin1String(array)).arg(index);
}

QString field(const QString& base, const char* name)
{
    return base + u'.' + QLatin1String(name);
}

// ---- book to JSON ----

QJsonValue text(const QByteArray& bytes, const QString& place)
{
    // exportBook turns away books with undecodable texts beforehand, but a caller that skips this
    // test is stopped here, with the place of the first such text.
    const auto decoded = cp932::decode(bytes);
    if (!decoded)
        throw Failure{{place, QStringLiteral("the text is not valid code page 932")}};
    return *decoded;
}

QJsonObject labelToJson(const FixedLabel& label, const QString& place)
{
    QJsonObject o;
    o["text"] = text(label.text, field(place, "text"));
    o["textColor"] = label.textColor;
    o["fontName"] = text(label.fontName, field(place, "fontName"));
    o["fontStyle"] = label.fontStyle;
    o["fontSize"] = label.fontSize;
    return o;
}

QJsonObject keyToJson(const KeyCell& key, const QString& place)
{
    QJsonObject o;
    const char* a = alignmentWord(key.alignment);
    const char* l = layoutWord(key.layout);
    // The word functions can return null for a value that has no word; the key is then exported as
    // centred, so the file holds a word that import accepts.
    o["alignment"] = QLatin1String(a ? a : "taCenter");
    o["layout"] = QLatin1String(l ? l : "tlCenter");
    o["line1"] = text(key.line1, field(place, "line1"));
    o["line2"] = text(key.line2, field(place, "line2"));
    o["backColor"] = key.backColor;
    o["textColor"] = key.textColor;
    o["fontName"] = text(key.fontName, field(place, "fontName"));
    o["fontStyle"] = key.fontStyle;
    o["fontSize"] = key.fontSize;
    return o;
}

// ---- JSON to book ----

void checkFields(const QJsonObject& o, const QString& place, std::initializer_list<const char*> known)
{
    std::set<QString> names;
    for (const char* k : known)
        names.insert(QLatin1String(k));
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!names.count(it.key()))
            throw Failure{{place.isEmpty() ? it.key() : place + u'.' + it.key(), QStringLiteral("unknown field")}};
}

QJsonObject object(const QJsonValue& v, const QString& place)
{
    if (!v.isObject())
        throw Failure{{place, QStringLiteral("expected an object")}};
    return v.toObject();
}

QJsonArray array(const QJsonValue& v, const QString& place, qsizetype maximum)
{
    if (!v.isArray())
        throw Failure{{place, QStringLiteral("expected an array")}};
    const QJsonArray a = v.toArray();
    // Only too many entries are an error. A shorter array, even an empty one, is fine and leaves
    // the later entries of the book unchanged.
    if (a.size() > maximum)
        throw Failure{{place, QStringLiteral("at most %1 entries are allowed, found %2").arg(maximum).arg(a.size())}};
    return a;
}

// Reads an optional integer and hands it to store after the range test, which is what makes the
// narrowing casts in readInt32 and readByte lossless. A missing field never reaches store. An
// explicit null is not the same as missing: it fails as a wrong type.
void readInteger(const QJsonObject& o, const char* name, const QString& place, std::int64_t lo, std::int64_t hi,
                 auto&& store)
{
    if (!o.contains(QLatin1String(name)))
        return;
    const QJsonValue v = o.value(QLatin1String(name));
    const QString at = field(place, name);
    if (!v.isDouble())
        throw Failure{{at, QStringLiteral("expected an integer")}};
    const double d = v.toDouble();
    // JSON numbers are taken as doubles, so whole numbers are recognised by their value: for a
    // byte 255 and 255.0 pass, while 1.5, -1 and 256 are refused. Bounds of 32 bits are exact as
    // doubles, so the comparison does not round.
    if (std::floor(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi))
        throw Failure{{at, QStringLiteral("expected an integer from %1 to %2").arg(lo).arg(hi)}};
    store(static_cast<std::int64_t>(d));
}

void readInt32(const QJsonObject& o, const char* name, const QString& place, std::int32_t& target)
{
    readInteger(o, name, place, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                [&](std::int64_t v) { target = static_cast<std::int32_t>(v); });
}

void readByte(const QJsonObject& o, const char* name, const QString& place, std::uint8_t& target)
{
    readInteger(o, name, place, 0, 255, [&](std::int64_t v) { target = static_cast<std::uint8_t>(v); });
}

// Stores the text as code page 932 bytes. The target is assigned only after every test has passed.
// A missing field keeps the old bytes, whereas an empty string replaces them with an empty text.
void readText(const QJsonObject& o, const char* name, const QString& place, QByteArray& target)
{
    if (!o.contains(QLatin1String(name)))
        return;
    const QJsonValue v = o.value(QLatin1String(name));
    const QString at = field(place, name);
    if (!v.isString())
        throw Failure{{at, QStringLiteral("expected a string")}};
    const QString s = v.toString();
    if (s.contains(u'\n') || s.contains(u'\r'))
        throw Failure{{at, QStringLiteral("a line break cannot be stored in the book")}};
    const auto bytes = cp932::encode(s);
    // The message quotes what could not be encoded, so the user can find it within a long text.
    if (!bytes)
        throw Failure{{at, QStringLiteral("\"%1\" cannot be written in code page 932").arg(cp932::firstUnencodable(s))}};
    target = *bytes;
}

// Reads an optional word and lets parse turn it into the enum value. The choices serve only the
// messages, so they must be kept in step with the words parse knows.
template <typename Enum, typename Parse>
void readWord(const QJsonObject& o, const char* name, const QString& place, Enum& target, Parse parse,
              const char* choices)
{
    if (!o.contains(QLatin1String(name)))
        return;
    const QJsonValue v = o.value(QLatin1String(name));
    const QString at = field(place, name);
    if (!v.isString())
        throw Failure{{at, QStringLiteral("expected one of %1").arg(QLatin1String(choices))}};
    const auto parsed = parse(v.toString().toLatin1());
    // toLatin1 replaces characters it cannot hold, so the text is converted back and compared; a
    // word that was altered on the way is refused even if parse took the result.
    if (!parsed || v.toString() != QString::fromLatin1(v.toString().toLatin1()))
        throw Failure{{at, QStringLiteral("unknown word \"%1\"; expected one of %2").arg(v.toString(), QLatin1String(choices))}};
    target = *parsed;
}

void labelFromJson(const QJsonObject& o, const QString& place, FixedLabel& label)
{
    checkFields(o, place, {"text", "textColor", "fontName", "fontStyle", "fontSize"});
    readText(o, "text", place, label.text);
    readInt32(o, "textColor", place, label.textColor);
    readText(o, "fontName", place, label.fontName);
    readByte(o, "fontStyle", place, label.fontStyle);
    readInt32(o, "fontSize", place, label.fontSize);
}

void keyFromJson(const QJsonObject& o, const QString& place, KeyCell& key)
{
    checkFields(o, place,
                {"alignment", "layout", "line1", "line2", "backColor", "textColor", "fontName", "fontStyle", "fontSize"});
    readWord(o, "alignment", place, key.alignment, alignmentFromWord, "taLeftJustify, taRightJustify, taCenter");
    readWord(o, "layout", place, key.layout, layoutFromWord, "tlTop, tlCenter, tlBottom");
    readText(o, "line1", place, key.line1);
    readText(o, "line2", place, key.line2);
    readInt32(o, "backColor", place, key.backColor);
    readInt32(o, "textColor", place, key.textColor);
    readText(o, "fontName", place, key.fontName);
    readByte(o, "fontStyle", place, key.fontStyle);
    readInt32(o, "fontSize", place, key.fontSize);
}

void sheetFromJson(const QJsonObject& o, const QString& place, Sheet& sheet)
{
    checkFields(o, place,
                {"reservedNumber", "name", "phoneType", "backgroundImageFile", "imagePlacement", "fixedLabels", "keys"});
    readInt32(o, "reservedNumber", place, sheet.reservedNumber);
    readText(o, "name", place, sheet.name);
    // Starting from the present value makes a missing field harmless: readInt32 leaves the
    // variable alone and the same value is stored back. The image placement below works the same
    // way.
    std::int32_t phone = static_cast<std::int32_t>(sheet.phoneType);
    readInt32(o, "phoneType", place, phone);
    sheet.phoneType = static_cast<PhoneType>(phone);
    readText(o, "backgroundImageFile", place, sheet.backgroundImageFile);
    std::int32_t placement = static_cast<std::int32_t>(sheet.imagePlacement);
    readInt32(o, "imagePlacement", place, placement);
    sheet.imagePlacement = static_cast<ImagePlacement>(placement);
    if (o.contains(QLatin1String("fixedLabels"))) {
        const QString at = field(place, "fixedLabels");
        const QJsonArray labels = array(o.value(QLatin1String("fixedLabels")), at, FixedLabelCount);
        for (qsizetype j = 0; j < labels.size(); ++j) {
            const QString lp = QStringLiteral("%1[%2]").arg(at).arg(j);
            // Entry 0 of the JSON array fills caption 1. The place keeps the index 0, as the user
            // sees it in the JSON; describe adds the number counted from 1.
            labelFromJson(object(labels[j], lp), lp, sheet.fixedLabels[static_cast<int>(j) + 1]);
        }
    }
    if (o.contains(QLatin1String("keys"))) {
        const QString at = field(place, "keys");
        const QJsonArray keys = array(o.value(QLatin1String("keys")), at, KeyCount);
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const QString kp = QStringLiteral("%1[%2]").arg(at).arg(k);
            keyFromJson(object(keys[k], kp), kp, sheet.keys[static_cast<int>(k) + 1]);
        }
    }
}

} // namespace

QString JsonError::describe() const
{
    if (place.isEmpty())
        return message;
    // Name the sheet, caption and key by their numbers too, which count from 1.
    QString numbers;
    static const QRegularExpression part(QStringLiteral("(sheets|fixedLabels|keys)\\[(\\d+)\\]"));
    auto it = part.globalMatch(place);
    while (it.hasNext()) {
        const auto m = it.next();
        // For sheets[3].keys[12].line1 the matches are 3 and 12, which become "sheet 4, key 13".
        const int n = m.captured(2).toInt() + 1;
        const QString what = m.captured(1) == u"sheets" ? QStringLiteral("sheet")
                             : m.captured(1) == u"keys" ? QStringLiteral("key")
                                                        : QStringLiteral("caption");
        numbers += (numbers.isEmpty() ? QString() : QStringLiteral(", ")) + what + u' ' + QString::number(n);
    }
    // A place without an index, such as plain "sheets" when the array is too long, gets no
    // brackets.
    return numbers.isEmpty() ? QStringLiteral("%1: %2").arg(place, message)
                             : QStringLiteral("%1 (%2): %3").arg(place, numbers, message);
}

std::optional<JsonError> bookToJson(const SheetBook& book, QJsonObject& out)
{
    try {
        QJsonArray sheets;
        for (int n = 1; n <= SheetCount; ++n) {
            const Sheet& sheet = book.sheets[n];
            const QString place = indexed(QString(), "sheets", n - 1);
            QJsonObject o;
            o["reservedNumber"] = sheet.reservedNumber;
            o["name"] = text(sheet.name, field(place, "name"));
            o["phoneType"] = static_cast<std::int32_t>(sheet.phoneType);
            o["backgroundImageFile"] = text(sheet.backgroundImageFile, field(place, "backgroundImageFile"));
            o["imagePlacement"] = static_cast<std::int32_t>(sheet.imagePlacement);
            QJsonArray labels;
            for (int j = 1; j <= FixedLabelCount; ++j)
                labels.append(labelToJson(sheet.fixedLabels[j], indexed(place, "fixedLabels", j - 1)));
            o["fixedLabels"] = labels;
            QJsonArray keys;
            for (int k = 1; k <= KeyCount; ++k)
                keys.append(keyToJson(sheet.keys[k], indexed(place, "keys", k - 1)));
            o["keys"] = keys;
            sheets.append(o);
        }
        // Assigned only once all sheets are converted, so after an error the caller's object is
        // unchanged.
        out = QJsonObject{{"sheets", sheets}};
    } catch (const Failure& f) {
        return f.error;
    }
    return std::nullopt;
}

// Works directly on the caller's book, sheet by sheet. After an error the entries before the bad
// one are already changed, so the caller must discard the book, as importBook does.
std::optional<JsonError> bookFromJson(const QJsonObject& root, SheetBook& book)
{
    try {
        checkFields(root, QString(), {"sheets"});
        // An object without sheets is valid and leaves the book as the caller reset it, so {}
        // makes a new book with nothing but defaults.
        if (!root.contains(QLatin1String("sheets")))
            return std::nullopt;
        const QJsonArray sheets = array(root.value(QLatin1String("sheets")), QStringLiteral("sheets"), SheetCount);
        for (qsizetype n = 0; n < sheets.size(); ++n) {
            const QString place = indexed(QString(), "sheets", n);
            sheetFromJson(object(sheets[n], place), place, book.sheets[static_cast<int>(n) + 1]);
        }
    } catch (const Failure& f) {
        return f.error;
    }
    return std::nullopt;
}

} // namespace cs
