// A settings file in the Windows INI form, in code page 932: "[Section]" lines and "key=value"
// lines, names looked up without regard to letter case. Lines that are not touched are written back
// byte for byte, so hand edits and other programs' keys survive a save. Lines may end in CR LF, LF
// or a bare CR, mixed in one file, as editors on different systems leave them; a file that begins
// with the UTF-8 byte order mark was saved as UTF-8 by an editor and is read and written as such.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cs {

class IniFile {
public:
    // A missing or unreadable file gives an empty one.
    static IniFile load(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);

    // The value as written after the equals sign, blanks around it removed; nothing when the
    // section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // The fallback also for an empty value or one that is not a whole number.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // The sections' names in the order of the file, each as often as it stands there.
    QStringList sections() const;

    // Replaces the key's value, or adds the key (and its section) when missing. A value that code
    // page 932 cannot hold is not written.
    void setValue(const QString& section, const QString& key, const QString& value);
    void setInteger(const QString& section, const QString& key, int value);
    // Takes the key's line out; the other lines stay as they are.
    void removeKey(const QString& section, const QString& key);

    QByteArray toBytes() const;
    // Writes the file whole; false when it could not be written.
    bool save(const QString& path) const;

private:
    struct Line {
        QByteArray raw;       // the line as read (without its end), or as last written
        QByteArray ending;    // "\r\n", "\n" or "\r"; for the file's last line also empty
        enum Kind { Other, Section, Key } kind = Other;
        QString name;         // section or key name
        QString value;        // for a key line
    };

    Line parse(const QByteArray& raw, const QByteArray& ending) const;
    std::optional<QByteArray> encode(const QString& text) const;
    // The line end most lines of the file have (CR LF for a file without any), for the lines the
    // program adds, so that a file keeps one style.
    QByteArray newLineEnding() const;
    // The file's last line may have no end: a line put after it must not run on from it.
    void endLine(Line& line) const;
    // Index of the key line, and the index after which a new key of the section goes.
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QByteArray byteOrderMark_;  // kept in front of the first line
    std::vector<Line> lines_;
};

// Parses a whole number as the settings do: optional sign, decimal digits, or hexadecimal after
// "$" or "0x"; blanks around it allowed; nothing else.
std::optional<int> parseSettingsInteger(const QString& text);

} // namespace cs
