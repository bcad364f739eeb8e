// The settings reader and writer on any bytes: the file is kept byte for byte, values set are read
// back, and every line that was not set survives in its place.
#include "fuzzcheck.h"
#include "settings/inifile.h"

#include <QList>
#include <cstdint>

namespace {

// The lines with their ends; the last one may have none.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        lines.append(bytes.mid(pos, end - pos));
        pos = end;
    }
    return lines;
}

// Whether line, or line with its missing or cut end mended, is the same line as original.
bool sameLine(const QByteArray& original, const QByteArray& line)
{
    if (line == original)
        return true;
    QByteArray bare = original;
    if (bare.endsWith('\r'))
        bare.chop(1);
    return !original.endsWith('\n') && line == bare + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    cs::IniFile ini = cs::IniFile::fromBytes(bytes);
    FUZZ_CHECK(ini.toBytes() == bytes);

    const QString section = QStringLiteral("Settei");
    const QString fresh = QStringLiteral("FuzzNeu");
    const bool hadKey = ini.value(section, QStringLiteral("Sayu")).has_value();
    const bool hadSection = ini.value(fresh, QStringLiteral("Key")).has_value();
    ini.setInteger(section, QStringLiteral("Sayu"), -5);
    ini.setValue(fresh, QStringLiteral("Key"), QStringLiteral("値 ～"));
    const QByteArray after = ini.toBytes();
    const cs::IniFile reread = cs::IniFile::fromBytes(after);
    FUZZ_CHECK(reread.readInteger(section, QStringLiteral("Sayu"), 0) == -5);
    FUZZ_CHECK(reread.readString(fresh, QStringLiteral("Key"), QString()) == QStringLiteral("値 ～"));

    if (hadKey || hadSection)
        return 0;
    // Only new lines were added: the old ones follow one another unchanged, between them.
    const QList<QByteArray> before = linesOf(bytes);
    const QList<QByteArray> now = linesOf(after);
    qsizetype next = 0;
    for (const QByteArray& line : now) {
        if (next < before.size() && sameLine(before[next], line))
            ++next;
    }
    FUZZ_CHECK(next == before.size());
    FUZZ_CHECK(now.size() <= before.size() + 4);  // "Sayu", perhaps "[Settei]", "[FuzzNeu]", "Key"
    return 0;
}
