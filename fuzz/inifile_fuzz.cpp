// The settings reader and writer on any bytes: the file is kept byte for byte, any line end reads
// alike, values set are read back, and every line that was not set survives in its place.
#include "fuzzcheck.h"
#include "model/cp932.h"
#include "settings/inifile.h"

#include <QList>
#include <cstdint>

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// The lines with their ends (CR LF, LF or a bare CR); the last one may have none.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end < bytes.size() && bytes[end] == '\r')
            ++end;
        if (end < bytes.size() && bytes[end] == '\n')
            ++end;
        lines.append(bytes.mid(pos, end - pos));
        pos = end;
    }
    return lines;
}

QByteArray withoutEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The same file with every line ended by CR LF.
QByteArray withCrLf(const QByteArray& bytes)
{
    const bool bom = bytes.startsWith(ByteOrderMark);
    QByteArray out = bom ? ByteOrderMark : QByteArray();
    for (const QByteArray& line : linesOf(bom ? bytes.mid(ByteOrderMark.size()) : bytes))
        out += withoutEnd(line) + "\r\n";
    return out;
}

// Whether line, or line with its missing end added, is the same line as original.
bool sameLine(const QByteArray& original, const QByteArray& line)
{
    if (line == original)
        return true;
    return withoutEnd(original) == original && withoutEnd(line) == original;
}

// Whether the line is "name=value" (any spelling of the name); with value empty, any value.
bool isKeyLine(const QByteArray& line, bool utf8, const QString& name, const QString& value = {})
{
    const QByteArray bare = withoutEnd(line);
    const QString text = (utf8 ? QString::fromUtf8(bare) : cp932::toDisplay(bare)).trimmed();
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0 || text.left(eq).trimmed().compare(name, Qt::CaseInsensitive) != 0)
        return false;
    return value.isEmpty() || text.mid(eq + 1).trimmed() == value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    cs::IniFile ini = cs::IniFile::fromBytes(bytes);
    FUZZ_CHECK(ini.toBytes() == bytes);

    const QString section = QStringLiteral("Settei");
    const QString sayu = QStringLiteral("Sayu");
    const QString fresh = QStringLiteral("FuzzNeu");
    const QString freshValue = QStringLiteral("値 ～");
    // A reader that takes any line end reads what it would read with CR LF throughout.
    const cs::IniFile crlf = cs::IniFile::fromBytes(withCrLf(bytes));
    FUZZ_CHECK(crlf.value(section, sayu) == ini.value(section, sayu));
    FUZZ_CHECK(crlf.value(QStringLiteral("Print30"), QStringLiteral("Caption"))
               == ini.value(QStringLiteral("Print30"), QStringLiteral("Caption")));

    const bool hadKey = ini.value(section, sayu).has_value();
    const bool hadSection = ini.value(fresh, QStringLiteral("Key")).has_value();
    ini.setInteger(section, sayu, -5);
    ini.setValue(fresh, QStringLiteral("Key"), freshValue);
    const QByteArray after = ini.toBytes();
    const cs::IniFile reread = cs::IniFile::fromBytes(after);
    FUZZ_CHECK(reread.readInteger(section, sayu, 0) == -5);
    FUZZ_CHECK(reread.readString(fresh, QStringLiteral("Key"), QString()) == freshValue);

    // The old lines follow one another unchanged, but for the two values set in their place; new
    // lines only between them.
    const bool utf8 = bytes.startsWith(ByteOrderMark);
    FUZZ_CHECK(after.startsWith(ByteOrderMark) == utf8);
    const qsizetype skip = utf8 ? ByteOrderMark.size() : 0;
    const QList<QByteArray> before = linesOf(bytes.mid(skip));
    const QList<QByteArray> now = linesOf(after.mid(skip));
    qsizetype next = 0;
    qsizetype added = 0;
    qsizetype replaced = 0;
    for (const QByteArray& line : now) {
        if (next < before.size() && sameLine(before[next], line)) {
            ++next;
            continue;
        }
        const bool setSayu = isKeyLine(line, utf8, sayu, QStringLiteral("-5"));
        const bool setKey = isKeyLine(line, utf8, QStringLiteral("Key"), freshValue);
        if (next < before.size() && ((setSayu && hadKey && isKeyLine(before[next], utf8, sayu))
                                     || (setKey && hadSection && isKeyLine(before[next], utf8, QStringLiteral("Key"))))) {
            ++next;
            ++replaced;
            continue;
        }
        const QByteArray bare = withoutEnd(line);
        FUZZ_CHECK(setSayu || setKey || bare == "[Settei]" || bare == "[FuzzNeu]");
        ++added;
    }
    FUZZ_CHECK(next == before.size());
    FUZZ_CHECK(replaced <= 2);
    FUZZ_CHECK(added + replaced <= 4);  // "Sayu", perhaps "[Settei]", "[FuzzNeu]", "Key"
    return 0;
}
