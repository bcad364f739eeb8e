/*
 * Reads a table of sheet names, phone types and key texts from file bytes into a checked list,
 * applies such a list to a book, and writes a book out in the same layout. Reading settles the
 * encoding, turns the whole text into code page 932 where it can, splits it into cells and passes
 * the records in order to a reader object that stops at the first fault. Key numbers are held
 * against phone types after the last record. The book changes only in the apply step, so a list
 * that fails leaves it as it was.
 */
#include "sheetlistcsv.h"

#include "csvtable.h"
#include "model/cp932.h"

#include <QStringDecoder>
#include <array>

namespace cs {
namespace {

struct ColumnNames {
    const char16_t* japanese;
    const char* english;
};

// The order is the column order of the file: column c, counted from 1, is entry c - 1. Reading and
// writing both go by it, so it must agree with ListColumn.
constexpr std::array<ColumnNames, ListColumnCount> Columns{{
    {u"シート", "sheet"},
    {u"シート名", "name"},
    {u"電話機種類", "type"},
    {u"キー", "key"},
    {u"1行目", "line1"},
    {u"2行目", "line2"},
}};

// Column numbers count from 1, as they are shown in messages; code that indexes a record subtracts
// 1.
constexpr int col(ListColumn c) { return static_cast<int>(c); }

bool isAscii(QByteArrayView bytes)
{
    // The cast matters where char is signed: there a byte of 0x80 or more would be negative and
    // pass as ASCII. An empty view counts as ASCII.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF), checked without
// decoding: a code page 932 file fails at its first double-byte character.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        // The first byte tells how many follow, and four of them narrow the second byte: E0 and F0
        // raise its lower bound to bar overlong forms, ED lowers the upper one to bar surrogates,
        // F4 lowers it to stop at U+10FFFF. C0, C1 and a stray continuation byte end in the last
        // branch.
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // What is left includes the first byte, so it must exceed more: E3 needs two further bytes
        // and fails when only two bytes remain in all.
        if (end - p <= more)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += more + 1;
    }
    return true;
}

// Takes off spaces and tabs only. The result is a view into the caller's bytes, which must outlive
// it.
QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

// A whole number in lo..hi, blanks around it allowed; nothing otherwise.
std::optional<int> numberIn(QByteArrayView cell, int lo, int hi)
{
    const QByteArrayView v = trimmed(cell);
    // Four digits at most, so n cannot overflow. Leading zeros count towards the four: 0012 is
    // read as 12, while 00012 is refused.
    if (v.isEmpty() || v.size() > 4)
        return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi)
        return std::nullopt;
    return n;
}

// The keys a sheet of the type has; none for a stored value that is neither type.
int keysOf(PhoneType type)
{
    return type == PhoneType::Buttons30 ? 30 : type == PhoneType::Buttons18 ? 18 : 0;
}

// A record such as ,,,,, is blank, but one with a single space in a cell is not, since cells are
// not trimmed here.
bool isBlank(const csv::Record& record)
{
    for (const QByteArray& cell : record)
        if (!cell.isEmpty())
            return false;
    return true;
}

// Checks the records and gathers them into a list. The calls go in order: header, row for each
// data record, keysAgainstTypes once all rows are in, then take. The book is held by reference and
// only read, for the phone types and key texts it has now, so it must outlive the reader.
class Reader {
public:
    // cellsInCp932: the cells already hold code page 932 that the whole file was checked for, so
    // each cell needs no check of its own (a separator never falls inside a character).
    Reader(ListEncoding encoding, bool cellsInCp932, const SheetBook& book)
        : book_(book), cellsInCp932_(cellsInCp932)
    {
        list_.encoding = encoding;
    }

    std::optional<ListError> header(const csv::Record& record)
    {
        for (int c = 1; c <= ListColumnCount; ++c) {
            // A header with too few cells is read as if the rest were empty, so the fault names
            // the first missing column. Cells past ListColumnCount are not looked at.
            const QByteArray cell = c <= static_cast<int>(record.size()) ? record[static_cast<size_t>(c - 1)] : QByteArray();
            const auto& names = Columns[static_cast<size_t>(c - 1)];
            const QString japanese = QString::fromUtf16(names.japanese);
            const QByteArrayView name = trimmed(cell);
            // The English name is compared as bytes with case ignored and needs no decoding; the
            // Japanese one must match exactly once decoded. Each column is tried on its own, so a
            // header may mix the two.
            bool ok = QByteArrayView(names.english).compare(name, Qt::CaseInsensitive) == 0;
            if (!ok) {
                const auto text = decodeCell(name);
                ok = text && *text == japanese;
            }
            if (!ok)
                return ListError{1, c, QStringLiteral("見出し「%1」（%2）がありません").arg(japanese, QLatin1String(names.english))};
        }
        return std::nullopt;
    }

    std::optional<ListError> row(int rowNumber, csv::Record& record)
    {
        row_ = rowNumber;
        // Short records are padded with empty cells, since the lambda below indexes without a
        // check. Extra cells stay and are ignored.
        record.resize(std::max<size_t>(record.size(), ListColumnCount));
        auto cell = [&](ListColumn c) -> QByteArray& { return record[static_cast<size_t>(col(c) - 1)]; };

        const auto sheet = numberIn(cell(ListColumn::Sheet), 1, SheetCount);
        if (!sheet)
            return fault(ListColumn::Sheet, trimmed(cell(ListColumn::Sheet)).isEmpty()
                                                ? QStringLiteral("シート番号がありません")
                                                : QStringLiteral("シート番号は1から40までです"));
        // Converted in place before the row is taken apart, because the length limits further on
        // count code page 932 bytes. The other cells are only compared with ASCII digits and need
        // no conversion.
        for (ListColumn c : {ListColumn::Name, ListColumn::Line1, ListColumn::Line2}) {
            if (auto error = toCp932(c, cell(c)))
                return error;
        }
        // The key cell decides the kind of row: empty or blank means a row about the sheet itself,
        // anything else a row about one of its keys.
        if (trimmed(cell(ListColumn::Key)).isEmpty())
            return sheetRow(*sheet, cell(ListColumn::Name), cell(ListColumn::Type), cell(ListColumn::Line1),
                            cell(ListColumn::Line2));
        return keyRow(*sheet, record);
    }

    // Key numbers are checked once every sheet row is known, as a row may set the phone type
    // below the rows of its keys.
    std::optional<ListError> keysAgainstTypes()
    {
        for (size_t i = 0; i < list_.keys.size(); ++i) {
            const ListKeyRow& key = list_.keys[i];
            // fault() reports row_, which still holds the last row read, so it is set back to the
            // row this key came from.
            row_ = keyRows_[i];
            const int sheetRow = sheetRowOf_[static_cast<size_t>(key.sheet - 1)];
            const std::optional<PhoneType> fileType =
                sheetRow ? list_.sheets[static_cast<size_t>(sheetIndex_[static_cast<size_t>(key.sheet - 1)])].type
                         : std::nullopt;
            // A type given in the file wins over the one in the book. With 18 in the file, key 19
            // of that sheet is refused even if the book has 30 there; with the type cell empty or
            // no sheet row, the book's 30 lets it through.
            const PhoneType type = fileType ? *fileType : book_.sheets[key.sheet].phoneType;
            const int keys = keysOf(type);
            if (key.key > keys)
                return fault(ListColumn::Key,
                             keys ? QStringLiteral("シート%1は%2ボタンの電話機です。キーは1から%2までです").arg(key.sheet).arg(keys)
                                  : QStringLiteral("シート%1の電話機種類が18でも30でもないため、キーを置けません").arg(key.sheet));
        }
        return std::nullopt;
    }

    // Takes the count of all records, an upper bound for the key rows among them.
    void reserve(size_t rows)
    {
        list_.keys.reserve(rows);
        keyRows_.reserve(rows);
    }

    // Moves the list out, so it must be the last call on the reader.
    SheetList take() { return std::move(list_); }

private:
    ListError fault(ListColumn c, const QString& message) const { return ListError{row_, col(c), message}; }

    std::optional<QString> decodeCell(QByteArrayView bytes) const
    {
        // Once the file has been converted, the cells are code page 932 although list_.encoding
        // still says UTF-8, so the flag has to be asked first.
        if (!cellsInCp932_ && list_.encoding == ListEncoding::Utf8) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = decoder(bytes);
            if (decoder.hasError())
                return std::nullopt;
            return text;
        }
        return cp932::decode(bytes.toByteArray());
    }

    // The cell's text as the book keeps it, in code page 932, checked on the way.
    std::optional<ListError> toCp932(ListColumn c, QByteArray& cell) const
    {
        // This comes before the shortcut below because a quoted cell can hold a line end in
        // whatever encoding the file has.
        if (cell.contains('\n') || cell.contains('\r'))
            return fault(c, QStringLiteral("セルの中の改行は使えません"));
        if (cellsInCp932_ || isAscii(cell))
            return std::nullopt;
        if (list_.encoding == ListEncoding::Cp932) {
            if (!cp932::isValid(cell))
                return fault(c, QStringLiteral("シフトJIS（コードページ932）として読めない文字があります"));
            return std::nullopt;
        }
        // Reached for a UTF-8 file that could not be converted as a whole. Cells that do convert
        // are replaced and reading goes on until the one at fault turns up.
        const auto text = decodeCell(cell);
        if (!text)
            return fault(c, QStringLiteral("UTF-8として読めない文字があります"));
        const auto bytes = cp932::encode(*text);
        if (!bytes)
            return fault(c, QStringLiteral("「%1」はシフトJIS（コードページ932）にない文字です").arg(cp932::firstUnencodable(*text)));
        cell = *bytes;
        return std::nullopt;
    }

    std::optional<ListError> sheetRow(int sheet, const QByteArray& name, const QByteArray& typeCell,
                                      const QByteArray& line1, const QByteArray& line2)
    {
        // The fault points at the first of the two line cells that has text.
        if (!line1.isEmpty() || !line2.isEmpty())
            return fault(line1.isEmpty() ? ListColumn::Line2 : ListColumn::Line1,
                         QStringLiteral("キー番号のない行（シートの行）にはキーの文字を書けません"));
        // The size is in code page 932 bytes, so a double-byte character counts as two.
        if (name.size() > ListNameMaxBytes)
            return fault(ListColumn::Name, QStringLiteral("シート名は%1バイトまでです（%2バイトあります）")
                                               .arg(ListNameMaxBytes)
                                               .arg(name.size()));
        // An empty type cell leaves this unset, and applying the list then keeps the phone type
        // the book has.
        std::optional<PhoneType> type;
        const QByteArrayView typeText = trimmed(typeCell);
        if (typeText == "18")
            type = PhoneType::Buttons18;
        else if (typeText == "30")
            type = PhoneType::Buttons30;
        else if (!typeText.isEmpty())
            return fault(ListColumn::Type, QStringLiteral("電話機種類は18か30です"));
        // Zero can stand for "not seen" because the header is row 1 and data rows start at 2. A
        // second row for the same sheet is refused, and the message names the row of the first.
        int& seen = sheetRowOf_[static_cast<size_t>(sheet - 1)];
        if (seen)
            return fault(ListColumn::Sheet, QStringLiteral("シート%1の行は%2行目にもあります").arg(sheet).arg(seen));
        seen = row_;
        sheetIndex_[static_cast<size_t>(sheet - 1)] = static_cast<int>(list_.sheets.size());
        list_.sheets.push_back(ListSheetRow{sheet, name, type});
        return std::nullopt;
    }

    std::optional<ListError> keyRow(int sheet, csv::Record& record)
    {
        auto cell = [&](ListColumn c) -> QByteArray& { return record[static_cast<size_t>(col(c) - 1)]; };
        const auto key = numberIn(cell(ListColumn::Key), 1, KeyCount);
        if (!key)
            return fault(ListColumn::Key, QStringLiteral("キー番号は1から30までです"));
        // The name cell must be truly empty, so even a space in it is a fault; the type cell may
        // hold blanks.
        if (!cell(ListColumn::Name).isEmpty() || !trimmed(cell(ListColumn::Type)).isEmpty())
            return fault(cell(ListColumn::Name).isEmpty() ? ListColumn::Type : ListColumn::Name,
                         QStringLiteral("キーの行にはシート名と電話機種類を書けません（シートの行に書きます）"));
        // A line the key already holds is taken whatever its length: the key may be set in a font
        // smaller than the size list's, and a list written from this book must read back into it.
        const KeyCell& held = book_.sheets[sheet].keys[*key];
        for (ListColumn c : {ListColumn::Line1, ListColumn::Line2}) {
            const QByteArray& heldLine = c == ListColumn::Line1 ? held.line1 : held.line2;
            if (cell(c).size() > ListKeyLineMaxBytes && cell(c) != heldLine)
                return fault(c, QStringLiteral("キーの1行は%1バイトまでです（%2バイトあります）")
                                    .arg(ListKeyLineMaxBytes)
                                    .arg(cell(c).size()));
        }
        // One slot for each pair of sheet and key: with 30 keys to a sheet, sheet 2 key 3 is slot
        // 30 + 2 = 32.
        int& seen = keyRowOf_[static_cast<size_t>((sheet - 1) * KeyCount + (*key - 1))];
        if (seen)
            return fault(ListColumn::Key, QStringLiteral("シート%1のキー%2の行は%3行目にもあります").arg(sheet).arg(*key).arg(seen));
        seen = row_;
        // Pushed together with the entry of list_.keys below, as keysAgainstTypes pairs the two by
        // index.
        keyRows_.push_back(row_);
        // The line texts are moved out of the record, so this has to follow the checks that read
        // them.
        list_.keys.push_back(ListKeyRow{sheet, *key, std::move(cell(ListColumn::Line1)), std::move(cell(ListColumn::Line2))});
        return std::nullopt;
    }

    const SheetBook& book_;
    const bool cellsInCp932_;
    SheetList list_;
    // The row that fault() puts into an error; row() and keysAgainstTypes() set it before they
    // check anything.
    int row_ = 0;
    std::array<int, SheetCount> sheetRowOf_{};      // file row of each sheet's row, 0 for none
    std::array<int, SheetCount> sheetIndex_{};      // its place in list_.sheets
    // File row of each key's row, 0 for none.
    std::array<int, SheetCount * KeyCount> keyRowOf_{};
    std::vector<int> keyRows_;                      // file row of each entry of list_.keys
};

// Turns text kept in code page 932 into the encoding of the file. ok is only ever set to false, so
// a caller can convert several texts and look at it once afterwards.
QByteArray encodeForFile(const QByteArray& text, ListEncoding encoding, bool& ok)
{
    if (encoding == ListEncoding::Cp932 || isAscii(text))
        return text;
    const auto unicode = cp932::decode(text);
    if (!unicode) {
        ok = false;
        return {};
    }
    return unicode->toUtf8();
}

} // namespace

QString ListError::describe() const
{
    // Row 0 marks an error about the file as a whole, such as its size, and gives the bare
    // message.
    if (row < 1)
        return message;
    // Column 0 means the whole row is at fault. A column past the known ones is given by number
    // alone, as for an unclosed quote in a ninth cell.
    if (column < 1 || column > ListColumnCount)
        return column ? QStringLiteral("%1行目 %2列: %3").arg(row).arg(column).arg(message)
                      : QStringLiteral("%1行目: %2").arg(row).arg(message);
    return QStringLiteral("%1行目 %2列（%3）: %4").arg(row).arg(column).arg(listColumnName(column), message);
}

// The column must be within 1 to ListColumnCount; describe() checks that before it calls.
QString listColumnName(int column)
{
    return QString::fromUtf16(Columns[static_cast<size_t>(column - 1)].japanese);
}

QString listColumnEnglishName(int column)
{
    return QLatin1String(Columns[static_cast<size_t>(column - 1)].english);
}

QString sheetListTooLargeText(qint64 bytes)
{
    return QStringLiteral("ファイルが大きすぎます（%1バイト）。一覧として読めるのは%2バイトまでです")
        .arg(bytes)
        .arg(MaxSheetListBytes);
}

ListRead readSheetList(QByteArrayView bytes, const SheetBook& book)
{
    // Refused before any scan or conversion of the bytes.
    if (bytes.size() > MaxSheetListBytes)
        return {std::nullopt, ListError{0, 0, sheetListTooLargeText(bytes.size())}};
    ListEncoding encoding = ListEncoding::Cp932;
    // A byte order mark settles the encoding and is cut off, since it would otherwise become part
    // of the first header cell.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = ListEncoding::Utf8;
        bytes = bytes.sliced(3);
    } else if (!isAscii(bytes) && isValidUtf8(bytes)) {
        // Without a mark, well-formed UTF-8 with at least one non-ASCII byte is taken as UTF-8.
        // Other non-ASCII text counts as code page 932, and so does plain ASCII, which reads the
        // same either way.
        encoding = ListEncoding::Utf8;
    }
    // The whole file is converted or checked at once; only a file that fails is gone through
    // cell by cell, to name the cell at fault.
    QByteArray converted;
    // Stays false when the file fails as a whole; the reader then checks each text cell itself and
    // can name the row and column.
    bool cellsInCp932 = false;
    if (isAscii(bytes)) {
        cellsInCp932 = true;
    } else if (encoding == ListEncoding::Cp932) {
        cellsInCp932 = cp932::isValid(bytes);
    } else if (isValidUtf8(bytes)) {
        if (auto cp = cp932::encode(QString::fromUtf8(bytes))) {
            converted = std::move(*cp);
            // From here bytes is a view into converted, which is why that array is declared
            // outside this block: it must live until the parse is done.
            bytes = converted;
            cellsInCp932 = true;
        }
    }
    csv::Table table = csv::parse(bytes);
    if (table.unclosedQuote)
        return {std::nullopt, ListError{table.unclosedQuote->row, table.unclosedQuote->column,
                                        QStringLiteral("引用符（\"）で始まるセルが閉じていません")}};
    // The encoding passed is the one the file came in, even if its bytes have been converted
    // since, and it ends up in the list's encoding field.
    Reader reader(encoding, cellsInCp932, book);
    reader.reserve(table.records.size());
    if (table.records.empty() || isBlank(table.records.front()))
        return {std::nullopt, ListError{1, 0, QStringLiteral("見出しの行がありません（シート,シート名,電話機種類,キー,1行目,2行目）")}};
    if (auto error = reader.header(table.records.front()))
        return {std::nullopt, error};
    for (size_t i = 1; i < table.records.size(); ++i) {
        // Blank records are skipped but still counted. Rows are numbered by record, so a line end
        // inside a quoted cell does not raise the number.
        if (isBlank(table.records[i]))
            continue;
        if (auto error = reader.row(static_cast<int>(i) + 1, table.records[i]))
            return {std::nullopt, error};
    }
    // Has to wait for the end of the loop, when every type set in the file is known.
    if (auto error = reader.keysAgainstTypes())
        return {std::nullopt, error};
    return {reader.take(), std::nullopt};
}

// Changes just the sheets and keys the list has rows for. A sheet row replaces the name even with
// an empty one, and a key row replaces both lines, so an empty cell clears its line. The numbers
// index the book directly and are not checked here; readSheetList has already held them to their
// ranges.
void applySheetList(const SheetList& list, SheetBook& book)
{
    for (const ListSheetRow& row : list.sheets) {
        Sheet& sheet = book.sheets[row.sheet];
        sheet.name = row.name;
        if (row.type)
            sheet.phoneType = *row.type;
    }
    for (const ListKeyRow& row : list.keys) {
        KeyCell& key = book.sheets[row.sheet].keys[row.key];
        key.line1 = row.line1;
        key.line2 = row.line2;
    }
}

// Reads and checks everything before the book is touched. read may be null, and is filled only on
// success.
std::optional<ListError> importSheetList(QByteArrayView bytes, SheetBook& book, SheetList* read)
{
    ListRead result = readSheetList(bytes, book);
    if (!result.list)
        return result.error;
    applySheetList(*result.list, book);
    // The list is moved out, so this must come after it has been applied.
    if (read)
        *read = std::move(*result.list);
    return std::nullopt;
}

// Writes a header, one row for each sheet, then the key rows, in the layout readSheetList takes.
// On an error the bytes hold just the part written so far, so the error has to be looked at first.
ListWrite sheetListBytes(const SheetBook& book, ListEncoding encoding)
{
    ListWrite result;
    QByteArray& out = result.bytes;
    out.reserve(64 * 1024);
    if (encoding == ListEncoding::Utf8)
        out.append("\xEF\xBB\xBF");
    for (int c = 1; c <= ListColumnCount; ++c) {
        if (c > 1)
            out.append(',');
        out.append(encoding == ListEncoding::Utf8 ? listColumnName(c).toUtf8() : *cp932::encode(listColumnName(c)));
    }
    out.append("\r\n");
    bool ok = true;
    for (int s = 1; s <= SheetCount; ++s) {
        const Sheet& sheet = book.sheets[s];
        out.append(QByteArray::number(s));
        out.append(',');
        csv::appendCell(out, encodeForFile(sheet.name, encoding, ok));
        if (!ok) {
            result.error = QStringLiteral("シート%1の名前にシフトJIS（コードページ932）として読めない文字があります").arg(s);
            return result;
        }
        out.append(',');
        // A stored type that is neither leaves the cell empty, which on reading means the type is
        // not changed.
        if (sheet.phoneType == PhoneType::Buttons18)
            out.append("18");
        else if (sheet.phoneType == PhoneType::Buttons30)
            out.append("30");
        // These commas add the empty key and line cells, making six: 1,name,18,,,
        out.append(",,,\r\n");
    }
    for (int s = 1; s <= SheetCount; ++s) {
        const Sheet& sheet = book.sheets[s];
        for (int k = 1; k <= KeyCount; ++k) {
            const KeyCell& key = sheet.keys[k];
            // Keys without text get no row, so applying the list to another book leaves the texts
            // of those keys there as they are.
            if (key.line1.isEmpty() && key.line2.isEmpty())
                continue;
            // Text on a key beyond the sheet's type, say key 25 of an 18-button sheet, is left
            // out, as the reader would refuse such a row.
            if (k > keysOf(sheet.phoneType))
                continue;
            out.append(QByteArray::number(s));
            // Name and type stay empty, as keyRow demands: sheet 3 key 5 starts with 3,,,5,
            out.append(",,,");
            out.append(QByteArray::number(k));
            out.append(',');
            csv::appendCell(out, encodeForFile(key.line1, encoding, ok));
            out.append(',');
            csv::appendCell(out, encodeForFile(key.line2, encoding, ok));
            // One look covers both lines, since a failure in the first is not reset by the second.
            if (!ok) {
                result.error =
                    QStringLiteral("シート%1のキー%2にシフトJIS（コードページ932）として読めない文字があります").arg(s).arg(k);
                return result;
            }
            out.append("\r\n");
        }
    }
    return result;
}

} // namespace cs
