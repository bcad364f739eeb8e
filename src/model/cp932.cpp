/*
 * Converts text between code page 932 bytes and QString through iconv, and answers questions about
 * validity and length by trying the conversion. decode and encode are the base: each returns pure
 * ASCII by a shortcut and hands other text to a converter belonging to the calling thread. The
 * encoding queries call encode, while isValid looks bytes up in a table that decode filled once
 * and all threads share. A failed conversion yields no partial text; toDisplay alone works around
 * bad bytes.
 */
#include "cp932.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace cp932 {
namespace {

// glibc's "CP932" is the Microsoft table itself (unlike plain Shift_JIS, and unlike ICU's
// variant, which swaps a few control bytes). One converter per direction and thread.
class Converter {
public:
    // iconv_open reports failure as -1, not null. The handle is kept either way and run then
    // returns false, so without the converter every non-ASCII text counts as unconvertible.
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; false on any invalid or unconvertible sequence.
    bool run(const char* in, size_t inLen, std::vector<char>& out)
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            return false;
        // Puts the descriptor back in its initial state, since an earlier run may have stopped in
        // the middle of a text.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        out.resize(inLen * 4 + 16);
        char* src = const_cast<char*>(in);
        size_t srcLeft = inLen;
        char* dst = out.data();
        size_t dstLeft = out.size();
        while (srcLeft > 0) {
            const size_t r = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    // The output is full, but src and srcLeft already stand behind the converted
                    // input, so the loop can resume there. The write position is kept as an offset
                    // because resize may move the buffer.
                    const size_t used = static_cast<size_t>(dst - out.data());
                    out.resize(out.size() * 2);
                    dst = out.data() + used;
                    dstLeft = out.size() - used;
                    continue;
                }
                // Covers an invalid sequence as well as a lead byte cut off at the end of the
                // input.
                return false;
            }
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return true;
    }

private:
    iconv_t handle_;
};

Converter& decoder()
{
    // The descriptor carries state between calls, so threads must not share one. Naming the byte
    // order keeps iconv from expecting or writing a byte order mark.
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::optional<QString> decode(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    std::vector<char> out;
    if (!decoder().run(bytes.constData(), static_cast<size_t>(bytes.size()), out))
        return std::nullopt;
    // The buffer counts bytes and QString counts 16-bit units, hence the half.
    return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>(out.size() / 2));
}

std::optional<QByteArray> encode(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLatin1();
    std::vector<char> out;
    if (!encoder().run(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * 2, out))
        return std::nullopt;
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QString toDisplay(const QByteArray& bytes)
{
    if (auto text = decode(bytes))
        return *text;
    // Decode piece by piece so that one bad byte does not hide the rest of the text.
    QString result;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A lead byte that ends the text is taken alone: 41 83 gives "A" and then U+FFFD. An
        // invalid pair is consumed whole and gives a single U+FFFD.
        const qsizetype len = (isLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
        if (auto piece = decode(bytes.mid(i, len)))
            result += *piece;
        else
            result += QChar(0xFFFD);
        i += len;
    }
    return result;
}

namespace {

// Which single bytes and which lead-trail pairs the converter accepts, asked of it once per code.
struct ValidCodes {
    std::array<bool, 256> single{};
    std::vector<bool> pair = std::vector<bool>(65536, false);
    ValidCodes()
    {
        for (int b = 0; b < 256; ++b) {
            if (isLeadByte(static_cast<unsigned char>(b)))
                continue;
            single[static_cast<size_t>(b)] = decode(QByteArray(1, static_cast<char>(b))).has_value();
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (!isLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                // The index is the pair read as a big-endian number: lead 0x82 with trail 0xA0 is
                // entry 0x82A0, or 33440.
                pair[static_cast<size_t>(lead * 256 + trail)] = decode(QByteArray(two, 2)).has_value();
            }
        }
    }
};

} // namespace

bool isValid(QByteArrayView bytes)
{
    // Built on the first call; the language makes that initialisation thread-safe, and afterwards
    // the table is only read.
    static const ValidCodes codes;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (isLeadByte(*p)) {
            // The length test must come first, because p[1] lies past the end when a lead byte is
            // the last one.
            if (end - p < 2 || !codes.pair[static_cast<size_t>(p[0] * 256 + p[1])])
                return false;
            p += 2;
            continue;
        }
        if (!codes.single[*p])
            return false;
        ++p;
    }
    return true;
}

bool canEncode(const QString& text)
{
    return encode(text).has_value();
}

int byteCount(const QString& text)
{
    const auto bytes = encode(text);
    return bytes ? static_cast<int>(bytes->size()) : -1;
}

QString firstUnencodable(const QString& text)
{
    if (canEncode(text))
        return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested and returned as one piece, since half of it could never be
        // encoded.
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, len);
        if (!canEncode(piece))
            return piece;
        i += len - 1;
    }
    return {};
}

QByteArray fileNamePart(const QByteArray& path)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto b = static_cast<unsigned char>(path[i]);
        if (isLeadByte(b)) {
            ++i; // the trail byte is part of the character
            continue;
        }
        if (b == '\\' || b == '/' || b == ':')
            start = i + 1;
    }
    return path.mid(start);
}

} // namespace cp932
