/*
 * Splits settings bytes into lines that each keep their raw text and line end beside the decoded
 * name and value, so lookups use the decoded part and toBytes joins the raw part back together.
 * The byte order mark decides how each line is decoded and encoded, so it is set before the first
 * line is parsed. Edits encode the new text and send it through the same parse as loaded lines,
 * which keeps both halves of a line in step. Lookups scan the list from the top, so there is no
 * index to update after an insert or erase.
 */
#include "inifile.h"

#include "model/cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>

namespace cs {
namespace {

// 4194304 bytes; a file of exactly this size is still read, a larger one loads as empty.
constexpr qint64 MaxSettingsFileSize = 4 * 1024 * 1024;
const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The sign comes off before the base prefix is looked for, so "-$10" gives -16, while "$-10" is
// refused.
std::optional<int> parseSettingsInteger(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return std::nullopt;
    // toLongLong would itself take a sign, blanks or a second "0x", so every character is checked
    // first; this is what turns away "--5".
    for (QChar c : t) {
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9') : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // v holds digits only and so is not negative, and negating it in 64 bits cannot overflow.
    // Checking the range after the sign lets -2147483648 through but not 2147483648.
    const qlonglong signedValue = negative ? -v : v;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(signedValue);
}

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxSettingsFileSize || !file.open(QIODevice::ReadOnly))
        return IniFile{};
    return fromBytes(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    qsizetype pos = 0;
    if (bytes.startsWith(Utf8ByteOrderMark)) {
        ini.byteOrderMark_ = Utf8ByteOrderMark;
        pos = ini.byteOrderMark_.size();
    }
    // Each pass uses up at least one byte: either text, or the line end standing at pos. The bytes
    // "a", CR LF, LF, "b" give three lines: "a" with CR LF, an empty one with LF, and "b" with no
    // end.
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArray raw = bytes.mid(pos, end - pos);
        qsizetype next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n')
            ++next;
        ini.lines_.push_back(ini.parse(raw, bytes.mid(end, next - end)));
        pos = next;
    }
    return ini;
}

// Only name, value and kind come from the decoded text; raw is stored as given. A line that is
// neither section nor key stays Other, which lookups pass over and toBytes still writes.
IniFile::Line IniFile::parse(const QByteArray& raw, const QByteArray& ending) const
{
    Line line;
    line.raw = raw;
    line.ending = ending;
    // Decoding the whole line first keeps a trail byte such as 0x5D (the second byte of "ゾ")
    // from being taken for the closing bracket.
    const QString text = (byteOrderMark_.isEmpty() ? cp932::toDisplay(raw) : QString::fromUtf8(raw)).trimmed();
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        line.kind = Line::Section;
        // For "[Ab]" the bracket is at 3, so two characters are taken. Text after the bracket is
        // left out of the name, and without a bracket the rest of the line is the name.
        line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        return line;
    }
    if (text.startsWith(u';'))
        return line;
    const qsizetype eq = text.indexOf(u'=');
    // An equals sign at the very start leaves no name, so "=5" is no key line.
    if (eq <= 0)
        return line;
    line.kind = Line::Key;
    line.name = text.left(eq).trimmed();
    QString value = text.mid(eq + 1).trimmed();
    // The length check keeps a single quote mark from counting as both the opening and the closing
    // one. Just one pair is taken off.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    line.value = value;
    return line;
}

std::optional<QByteArray> IniFile::encode(const QString& text) const
{
    if (byteOrderMark_.isEmpty())
        return cp932::encode(text);
    return text.toUtf8();
}

QByteArray IniFile::newLineEnding() const
{
    int crlf = 0;
    int lf = 0;
    int cr = 0;
    for (const Line& line : lines_) {
        if (line.ending == "\r\n")
            ++crlf;
        else if (line.ending == "\n")
            ++lf;
        else if (line.ending == "\r")
            ++cr;
    }
    // A tie with CR LF goes to CR LF, and one between LF and CR goes to LF: two LF, two CR and one
    // CR LF give LF.
    if (lf > crlf && lf >= cr)
        return "\n";
    if (cr > crlf && cr > lf)
        return "\r";
    return "\r\n";
}

void IniFile::endLine(Line& line) const
{
    if (line.ending.isEmpty())
        line.ending = newLineEnding();
}

// When a section name stands in the file more than once, the first one is used.
int IniFile::findSection(const QString& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && sameName(lines_[i].name, section))
            return static_cast<int>(i);
    return -1;
}

// The search ends at the next section header, so a key of the same name further down is not found.
// Callers rule out a section index of -1 beforehand.
int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section)
            break;
        if (lines_[i].kind == Line::Key && sameName(lines_[i].name, key))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    return lines_[static_cast<size_t>(k)].value;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const auto v = value(section, key);
    return v ? *v : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const auto v = value(section, key);
    if (!v)
        return fallback;
    return parseSettingsInteger(*v).value_or(fallback);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Line::Section)
            names << line.name;
    return names;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Encoding comes before any change to the list, so text that cannot be encoded leaves the list
    // as it was.
    const auto encoded = encode(key + u'=' + value);
    if (!encoded)
        return;
    const QByteArray ending = newLineEnding();
    Line line = parse(*encoded, ending);

    int s = findSection(section);
    if (s < 0) {
        const auto header = encode(u'[' + section + u']');
        if (!header)
            return;
        // The end is added before the header is appended, while back() is still the old last line.
        if (!lines_.empty())
            endLine(lines_.back());
        lines_.push_back(parse(*header, ending));
        lines_.push_back(line);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        Line& old = lines_[static_cast<size_t>(k)];
        // Keep the key as it was spelled in the file and the line's own end.
        const auto respelled = encode(old.name + u'=' + value);
        line = parse(respelled ? *respelled : *encoded, old.ending.isEmpty() ? ending : old.ending);
        old = line;
        return;
    }
    // A new key goes after the last key line of its section.
    size_t insertAt = static_cast<size_t>(s) + 1;
    // With the header at 0, a key at 1, a blank line at 2 and the next section at 3, the new key
    // goes in at 2 and the blank line still separates the sections. A section without keys gets it
    // directly below its header.
    for (size_t i = insertAt; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key)
            insertAt = i + 1;
    // insertAt is at least 1, as the header stands before it.
    endLine(lines_[insertAt - 1]);
    // A bare CR before an empty LF line would read back as one CR LF: the two lines would be one.
    if (line.ending == "\r" && insertAt < lines_.size() && lines_[insertAt].raw.isEmpty()
        && lines_[insertAt].ending == "\n")
        line.ending = "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

void IniFile::setInteger(const QString& section, const QString& key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    const int s = findSection(section);
    if (s < 0)
        return;
    const int k = findKey(s, key);
    if (k >= 0)
        lines_.erase(lines_.begin() + k);
}

QByteArray IniFile::toBytes() const
{
    QByteArray out = byteOrderMark_;
    for (const Line& line : lines_) {
        out += line.raw;
        out += line.ending;
    }
    return out;
}

bool IniFile::save(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the old settings in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace cs
