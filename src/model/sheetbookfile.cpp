/*
 * Reads and writes the sheet book as a text file in which each value has a line of its own and is
 * known by its position alone. Reading runs from LineSource, which cuts chunks into lines and
 * numbers, through BlockReader, which turns failures into exceptions, to readBlocks, which fills
 * the book in place and returns the first error. Writing builds all bytes in memory in the same
 * order and then replaces the file in one step. Any change to the order of fields must be made in
 * both readBlocks and sheetBookBytes.
 */
#include "sheetbookfile.h"

#include "cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <charconv>
#include <limits>

namespace cs {
namespace {

constexpr qint64 ChunkSize = 256 * 1024;

// Reads a file or a byte array line by line, with the reading rules of the format.
class LineSource {
public:
    // Without a file, refill returns false at once, so the given bytes are the whole input.
    explicit LineSource(const QByteArray& bytes) : buffer_(bytes) {}
    explicit LineSource(QFile* file) : file_(file) {}

    bool failed() const { return failed_; }
    // True once a value was asked for after the last byte of the input.
    bool pastEnd() const { return pastEnd_; }
    int failedErrno() const { return errno_; }
    int lineNumber() const { return line_; }

    // A whole line without its end; empty at the end of the file. The view stays valid until the
    // next read.
    QByteArrayView readLine()
    {
        // An empty line and the end of the input both return an empty view; pastEnd_ tells them
        // apart.
        if (pos_ >= buffer_.size() && !refill()) {
            pastEnd_ = true;
            return {};
        }
        qsizetype lf = buffer_.indexOf('\n', pos_);
        QByteArrayView line;
        if (lf >= 0) {
            line = QByteArrayView(buffer_.constData() + pos_, lf - pos_);
            pos_ = lf + 1;
            ++line_;
        } else {
            // The line runs past this chunk: gather it.
            spill_.clear();
            for (;;) {
                // The piece must be saved before refill, which overwrites buffer_. If the input
                // ends without a line feed, the gathered text still counts as a line, but line_
                // does not advance.
                spill_.append(buffer_.constData() + pos_, buffer_.size() - pos_);
                pos_ = buffer_.size();
                if (!refill())
                    break;
                lf = buffer_.indexOf('\n', pos_);
                if (lf >= 0) {
                    spill_.append(buffer_.constData() + pos_, lf - pos_);
                    pos_ = lf + 1;
                    ++line_;
                    break;
                }
            }
            line = spill_;
        }
        // Done after the pieces are joined, so a CR at the end of one chunk and its LF at the
        // start of the next are still removed together.
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    // An integer: blanks and line ends skipped, a token of at most 32 characters ending at the
    // first blank or control character, the rest of its line skipped. 0 at the end of the file.
    enum class Number { Ok, NotANumber };
    Number readInteger(std::int32_t& value)
    {
        value = 0;
        int c;
        // Empty lines before a number are skipped too, but their line ends are counted to keep
        // reported line numbers right. The test for c >= 0 stops the loop at the end of the input.
        while ((c = peek()) >= 0 && c <= ' ') {
            if (c == '\n')
                ++line_;
            ++pos_;
        }
        if (c < 0) {
            pastEnd_ = true;
            return Number::Ok;
        }
        tokenLine_ = line_ + 1;
        char token[32];
        int length = 0;
        // The length is tested before peeking, so token is never overrun. The end of the input,
        // -1, also ends the token.
        while (length < 32 && (c = peek()) > ' ') {
            token[length++] = static_cast<char>(c);
            ++pos_;
        }
        // Leaves the position at the start of the next line, which a following readLine relies on.
        // Text after a blank is ignored: "12 abc" gives 12.
        skipRestOfLine();
        return parse(token, length, value) ? Number::Ok : Number::NotANumber;
    }

    int tokenLine() const { return tokenLine_; }

private:
    int peek()
    {
        if (pos_ >= buffer_.size() && !refill())
            return -1;
        // The cast keeps bytes from 0x80 up positive, so that none is mistaken for the -1 of the
        // end.
        return static_cast<unsigned char>(buffer_[pos_]);
    }

    void skipRestOfLine()
    {
        for (;;) {
            if (pos_ >= buffer_.size() && !refill())
                return;
            const qsizetype lf = buffer_.indexOf('\n', pos_);
            if (lf >= 0) {
                pos_ = lf + 1;
                ++line_;
                return;
            }
            pos_ = buffer_.size();
        }
    }

    // Replaces the buffer with the next chunk and returns false at the end, on an error, or
    // without a file. Views into the old buffer become invalid here, so callers must have used or
    // copied them.
    bool refill()
    {
        if (!file_ || failed_)
            return false;
        buffer_.resize(ChunkSize);
        errno = 0;
        const qint64 n = file_->read(buffer_.data(), ChunkSize);
        if (n < 0) {
            failed_ = true;
            // errno was cleared before the read, so a zero here means the system gave no reason
            // and a general I/O error stands in. The emptied buffer makes later reads see the end
            // of the input.
            errno_ = errno ? errno : EIO;
            buffer_.clear();
            pos_ = 0;
            return false;
        }
        buffer_.resize(n);
        pos_ = 0;
        return n > 0;
    }

    static bool parse(const char* token, int length, std::int32_t& value)
    {
        const char* first = token;
        const char* last = token + length;
        // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over here.
        if (first != last && *first == '+')
            ++first;
        if (first == last || (*first == '-' && first + 1 == last))
            return false;
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        // The number must use up the whole token: "12a" stops at the "a" and is refused.
        if (ec != std::errc() || end != last)
            return false;
        // Parsed as 64 bits and then checked, so 2147483648 is refused instead of wrapping to a
        // negative value.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        value = static_cast<std::int32_t>(v);
        return true;
    }

    QFile* file_ = nullptr;
    QByteArray buffer_;
    QByteArray spill_;
    qsizetype pos_ = 0;
    int line_ = 0;  // number of line ends consumed so far
    int tokenLine_ = 0;
    bool failed_ = false;
    bool pastEnd_ = false;
    int errno_ = 0;
};

// Carries an error out of the nested reads; readBlocks catches it and returns the FileError
// inside.
struct ReadFailure {
    FileError error;
};

// Reads one field per call and checks for an I/O error after each, before the value is used.
// LineSource presents a failed read like the end of the input, so without that check an error
// would pass as an empty text or 0.
class BlockReader {
public:
    explicit BlockReader(LineSource& src) : src_(src) {}

    QByteArray string()
    {
        const QByteArrayView s = src_.readLine();
        checkIo();
        // The view dies with the next read, so the bytes are copied.
        return s.isEmpty() ? QByteArray() : s.toByteArray();
    }

    // A font name: books repeat the same few names hundreds of times, so equal names share one
    // copy instead of each taking memory of its own.
    QByteArray fontName()
    {
        const QByteArrayView s = src_.readLine();
        checkIo();
        // Compared with the previous name only. A run of equal names shares one QByteArray through
        // Qt's implicit sharing; a different name takes a new copy.
        if (s != QByteArrayView(lastFont_))
            lastFont_ = s.toByteArray();
        return lastFont_;
    }

    void skipLine()
    {
        src_.readLine();
        checkIo();
    }

    std::int32_t integer()
    {
        std::int32_t v = 0;
        const auto result = src_.readInteger(v);
        checkIo();
        if (result == LineSource::Number::NotANumber)
            throw ReadFailure{FileError{notANumberText(), src_.tokenLine()}};
        return v;
    }

    template <typename Enum, typename Parse>
    void word(Enum& field, Parse parse)
    {
        const QByteArrayView w = src_.readLine();
        checkIo();
        // An unknown word is no error: the field keeps what the caller's book held before, as it
        // does for the empty line at the end of the input.
        if (const auto v = parse(w))
            field = *v;
    }

private:
    void checkIo()
    {
        if (src_.failed())
            throw ReadFailure{FileError{systemErrorText(src_.failedErrno()), 0}};
    }

    LineSource& src_;
    QByteArray lastFont_;
};

// Fills the book field by field, so after an error the sheets read so far are already overwritten.
// A caller that must keep its old book on failure has to read into another one.
std::optional<FileError> readBlocks(LineSource& src, SheetBook& book, int* endedEarlyInSheet)
{
    BlockReader in(src);
    if (endedEarlyInSheet)
        *endedEarlyInSheet = 0;
    int sheetNumber = 0;
    try {
        for (Sheet& sheet : book.sheets) {
            ++sheetNumber;
            in.skipLine(); // the format mark; only the file's first line is checked, by hasFormatMark
            sheet.reservedNumber = in.integer();
            sheet.name = in.string();
            // The number is stored unchecked, so values beyond the named types survive a read and
            // a later write.
            sheet.phoneType = static_cast<PhoneType>(in.integer());
            sheet.backgroundImageFile = in.string();
            sheet.imagePlacement = static_cast<ImagePlacement>(in.integer());
            for (FixedLabel& label : sheet.fixedLabels) {
                label.text = in.string();
                label.textColor = in.integer();
                label.fontName = in.fontName();
                // Only the low byte is kept: 257 becomes 1, which is bold.
                label.fontStyle = toFontStyle(in.integer());
                label.fontSize = in.integer();
            }
            for (KeyCell& key : sheet.keys) {
                in.word(key.alignment, alignmentFromWord);
                in.word(key.layout, layoutFromWord);
                key.line1 = in.string();
                key.line2 = in.string();
                key.backColor = in.integer();
                key.textColor = in.integer();
                key.fontName = in.fontName();
                key.fontStyle = toFontStyle(in.integer());
                key.fontSize = in.integer();
            }
            // Running out of input does not stop the loop; the remaining texts become empty and
            // the numbers 0. The test for 0 keeps the first sheet affected: a file ending right
            // after sheet 12 reports 13. Ending right after the last value is not early, since
            // nothing was asked for beyond it.
            if (endedEarlyInSheet && src.pastEnd() && *endedEarlyInSheet == 0)
                *endedEarlyInSheet = sheetNumber;
        }
    } catch (const ReadFailure& failure) {
        return failure.error;
    }
    return std::nullopt;
}

// Opens a regular file for reading; devices, pipes and folders are refused before they are opened,
// so that a stray path can never block the program.
std::optional<FileError> openForReading(QFile& file)
{
    const QFileInfo info(file.fileName());
    // A path that does not exist passes this test, so that open can report the reason.
    if (info.exists() && !info.isFile())
        return FileError{systemErrorText(info.isDir() ? EISDIR : EACCES), 0};
    errno = 0;
    // LineSource fetches large chunks itself, so a second buffer inside QFile would serve no
    // purpose.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const int e = errno ? errno : (info.exists() ? EACCES : ENOENT);
        return FileError{systemErrorText(e), 0};
    }
    return std::nullopt;
}

// Writes the bytes unchanged. The text must hold no line feed, because a reader knows the fields
// by their lines alone.
void appendLine(QByteArray& out, const QByteArray& s)
{
    out.append(s);
    out.append("\r\n", 2);
}

void appendLine(QByteArray& out, std::int64_t v)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room. Font styles, being bytes, also come to this overload and are written as digits,
    // not as a character.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end - buf);
    out.append("\r\n", 2);
}

void appendLine(QByteArray& out, const char* word)
{
    out.append(word);
    out.append("\r\n", 2);
}

} // namespace

// Returns null for a byte value outside the three named ones, so callers must test the result
// before using it as text.
const char* alignmentWord(TextAlignment a)
{
    switch (a) {
    case TextAlignment::LeftJustify:
        return "taLeftJustify";
    case TextAlignment::RightJustify:
        return "taRightJustify";
    case TextAlignment::Center:
        return "taCenter";
    }
    return nullptr;
}

const char* layoutWord(TextLayout l)
{
    switch (l) {
    case TextLayout::Top:
        return "tlTop";
    case TextLayout::Center:
        return "tlCenter";
    case TextLayout::Bottom:
        return "tlBottom";
    }
    return nullptr;
}

std::optional<TextAlignment> alignmentFromWord(QByteArrayView word)
{
    // Searches through alignmentWord, so reading and writing share one spelling. The match is
    // exact, including upper and lower case.
    for (auto a : {TextAlignment::LeftJustify, TextAlignment::RightJustify, TextAlignment::Center})
        if (word == QByteArrayView(alignmentWord(a)))
            return a;
    return std::nullopt;
}

std::optional<TextLayout> layoutFromWord(QByteArrayView word)
{
    // As with the alignment, the words come from layoutWord and must match exactly.
    for (auto l : {TextLayout::Top, TextLayout::Center, TextLayout::Bottom})
        if (word == QByteArrayView(layoutWord(l)))
            return l;
    return std::nullopt;
}

FormatCheck hasFormatMark(const QString& path)
{
    QFile file(path);
    if (auto error = openForReading(file))
        return FormatCheck{false, error};
    // The mark, its CR and its LF: a first line that has not ended by then is longer than the mark.
    constexpr qint64 Needed = sizeof FormatMark - 1 + 2;
    char head[Needed];
    qint64 got = 0;
    // A read may deliver fewer bytes than asked for, so it is repeated until the buffer is full or
    // the file ends.
    while (got < Needed) {
        errno = 0;
        const qint64 n = file.read(head + got, Needed - got);
        if (n < 0)
            return FormatCheck{false, FileError{systemErrorText(errno ? errno : EIO), 0}};
        if (n == 0)
            break;
        got += n;
    }
    QByteArrayView first(head, got);
    // A file shorter than the buffer needs no line end: one that holds the mark and nothing else
    // is accepted.
    if (const qsizetype lf = first.indexOf('\n'); lf >= 0)
        first = first.first(lf);
    else if (got == Needed)
        return FormatCheck{false, std::nullopt};
    if (first.endsWith('\r'))
        first.chop(1);
    return FormatCheck{first == QByteArrayView(FormatMark), std::nullopt};
}

QString bookFileTooLargeText(qint64 bytes)
{
    return QStringLiteral("ファイルが大きすぎます（%1 バイト）。シートブックのファイルは %2 バイトまでです")
        .arg(bytes)
        .arg(MaxSheetBookFileBytes);
}

QString UndecodableText::place() const
{
    // Numbers inside the book start at 1 and those in the path at 0: sheet 3, key 5, field line1
    // gives "sheets[2].keys[4].line1". A caption or key number of 0 means that the text belongs to
    // none.
    QString at = QStringLiteral("sheets[%1]").arg(sheet - 1);
    if (fixedLabel)
        at += QStringLiteral(".fixedLabels[%1]").arg(fixedLabel - 1);
    if (key)
        at += QStringLiteral(".keys[%1]").arg(key - 1);
    return at + u'.' + QLatin1String(field);
}

std::vector<UndecodableText> undecodableTexts(const SheetBook& book)
{
    std::vector<UndecodableText> found;
    auto check = [&](const QByteArray& bytes, int sheet, int label, int key, const char* field) {
        // Gathers every bad text instead of stopping at the first, in the order of the sheets and,
        // within each, its own texts, captions and keys.
        if (!cp932::decode(bytes))
            found.push_back(UndecodableText{sheet, label, key, field});
    };
    for (int n = 1; n <= SheetCount; ++n) {
        const Sheet& sheet = book.sheets[n];
        check(sheet.name, n, 0, 0, "name");
        check(sheet.backgroundImageFile, n, 0, 0, "backgroundImageFile");
        for (int j = 1; j <= FixedLabelCount; ++j) {
            check(sheet.fixedLabels[j].text, n, j, 0, "text");
            check(sheet.fixedLabels[j].fontName, n, j, 0, "fontName");
        }
        for (int k = 1; k <= KeyCount; ++k) {
            check(sheet.keys[k].line1, n, 0, k, "line1");
            check(sheet.keys[k].line2, n, 0, k, "line2");
            check(sheet.keys[k].fontName, n, 0, k, "fontName");
        }
    }
    return found;
}

QString undecodableTextMessage(const UndecodableText& text)
{
    QString where = QStringLiteral("シート %1 の").arg(text.sheet);
    if (text.fixedLabel)
        where += QStringLiteral("固定文字 %1 の").arg(text.fixedLabel);
    if (text.key)
        where += QStringLiteral("キー %1 の").arg(text.key);
    // The sentence counts from 1 for the user, while the path in brackets counts from 0.
    return QStringLiteral("%1 %2（%3）に、コードページ 932 の文字として読めないバイトがあります")
        .arg(where, QLatin1String(text.field), text.place());
}

QString bookEndedEarlyText(int sheet)
{
    return QStringLiteral("ファイルが途中で終わっています（シート %1 の途中まで）。残りは空の値で読み込みました").arg(sheet);
}

std::optional<FileError> readSheetBook(const QString& path, SheetBook& book, int* endedEarlyInSheet)
{
    QFile file(path);
    if (auto error = openForReading(file))
        return error;
    // Checked before anything is read, so a file that is too large leaves the book untouched.
    if (file.size() > MaxSheetBookFileBytes)
        return FileError{bookFileTooLargeText(file.size()), 0};
    LineSource src(&file);
    return readBlocks(src, book, endedEarlyInSheet);
}

std::optional<FileError> readSheetBookBytes(const QByteArray& bytes, SheetBook& book, int* endedEarlyInSheet)
{
    if (bytes.size() > MaxSheetBookFileBytes)
        return FileError{bookFileTooLargeText(bytes.size()), 0};
    LineSource src(bytes);
    return readBlocks(src, book, endedEarlyInSheet);
}

// Each sheet takes 6 lines, 10 captions of 5 lines and 30 keys of 9 lines, together 326; the 40
// sheets make 13040. The reader finds fields by this count, so empty texts must still produce
// their line.
QByteArray sheetBookBytes(const SheetBook& book)
{
    QByteArray out;
    // Only a hint of 360000 bytes that spares repeated growth; longer texts still fit, as the
    // array grows.
    out.reserve(SheetCount * 9000);
    for (const Sheet& sheet : book.sheets) {
        appendLine(out, FormatMark);
        appendLine(out, sheet.reservedNumber);
        appendLine(out, sheet.name);
        appendLine(out, static_cast<std::int32_t>(sheet.phoneType));
        appendLine(out, sheet.backgroundImageFile);
        appendLine(out, static_cast<std::int32_t>(sheet.imagePlacement));
        for (const FixedLabel& label : sheet.fixedLabels) {
            appendLine(out, label.text);
            appendLine(out, label.textColor);
            appendLine(out, label.fontName);
            appendLine(out, label.fontStyle);
            appendLine(out, label.fontSize);
        }
        for (const KeyCell& key : sheet.keys) {
            // A byte value without a word cannot come from the reader; it is written as the
            // reader's default so the file stays readable.
            const char* a = alignmentWord(key.alignment);
            const char* l = layoutWord(key.layout);
            appendLine(out, a ? a : "taCenter");
            appendLine(out, l ? l : "tlCenter");
            appendLine(out, key.line1);
            appendLine(out, key.line2);
            appendLine(out, key.backColor);
            appendLine(out, key.textColor);
            appendLine(out, key.fontName);
            appendLine(out, key.fontStyle);
            appendLine(out, key.fontSize);
        }
    }
    return out;
}

// QSaveFile writes to a temporary file and puts it in place of the old one in commit, so a failure
// before that leaves the existing book as it was.
std::optional<FileError> writeSheetBook(const QString& path, const SheetBook& book)
{
    const QFileInfo info(path);
    if (info.isDir())
        return FileError{systemErrorText(EISDIR), 0};
    if (info.exists() && !info.isFile())
        return FileError{systemErrorText(EACCES), 0};
    const QByteArray bytes = sheetBookBytes(book);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        int e = errno ? errno : EACCES;
        // The file itself need not exist when writing, so "not found" points to its folder; the
        // changed code selects the message about the path.
        if (e == ENOENT)
            e = ENOTDIR; // the folder is missing
        return FileError{systemErrorText(e), 0};
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int e = errno ? errno : EIO;
        // Drops the partial output, so that it can never replace the old file.
        file.cancelWriting();
        return FileError{systemErrorText(e), 0};
    }
    errno = 0;
    // Errors can still appear here, when the last data is flushed and the file renamed; the book
    // counts as saved only after this succeeds.
    if (!file.commit())
        return FileError{systemErrorText(errno ? errno : EIO), 0};
    return std::nullopt;
}

} // namespace cs
