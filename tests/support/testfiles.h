// Whole-file helpers for tests that make fixtures on disk or read back what was written.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace cs::test {

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// False when the file could not be written, so a test can QVERIFY it.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file kept in the source tree, by its path from the top folder (e.g. "fuzz/regression/picture/x.bmp").
inline QString sourceFile(const QString& relative)
{
    return QStringLiteral(CARDSCRIBER_SOURCE_DIR "/") + relative;
}

} // namespace cs::test
