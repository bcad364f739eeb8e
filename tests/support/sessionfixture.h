// An editor session over a scripted desktop, started as the main window starts it (sheet 1 in the
// 18-key layout, its first key selected), with a temporary folder for the files a test writes.
// Test files derive from it for the spies and helpers of their own area.
#pragma once

#include "editor/session.h"
#include "scripteddesktop.h"

#include <QString>
#include <QTemporaryDir>

namespace cs::test {

struct SessionFixture {
    // The title is what the file commands put in front of a file's name in the caption.
    SessionFixture()
    {
        session.setTitle(QStringLiteral("T"));
        session.start();
    }
    SessionFixture(const SessionFixture&) = delete;
    SessionFixture& operator=(const SessionFixture&) = delete;

    const DocumentState& state() const { return session.state(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    ScriptedDesktop desktop;
    EditorSession session{desktop.desktop()};
    EditorDocument& doc = session.document();
};

} // namespace cs::test
