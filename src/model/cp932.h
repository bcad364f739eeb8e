// Conversion between code page 932 bytes (Windows-31J, with the NEC and IBM rows) and Unicode.
// The model keeps every text as these bytes; only the screen, the painter and the JSON of the
// command-line tool see Unicode, and they convert through here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace cp932 {

// Unicode text of the bytes, or nothing when the bytes are not valid code page 932.
std::optional<QString> decode(const QByteArray& bytes);

// Bytes of the text, or nothing when a character has no code page 932 form.
std::optional<QByteArray> encode(const QString& text);

// Bytes of the text for display purposes: like decode, but an invalid byte shows as U+FFFD.
// Only for showing a text; never store the result back into the model.
QString toDisplay(const QByteArray& bytes);

bool canEncode(const QString& text);

// True when decode would accept the bytes, found without converting them (a table of the valid
// characters, made once): for checking large texts quickly.
bool isValid(QByteArrayView bytes);

// Number of code page 932 bytes the text takes, or -1 when it cannot be encoded.
int byteCount(const QString& text);

// First character of the text that code page 932 cannot hold, or an empty string when all can.
QString firstUnencodable(const QString& text);

// True when the byte starts a double-byte character (0x81..0x9F, 0xE0..0xFC).
constexpr bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The part of a path after its last folder separator. A trail byte equal to a backslash
// belongs to its double-byte character and does not separate anything.
QByteArray fileNamePart(const QByteArray& path);

} // namespace cp932
