// The real program killed in the middle of its work and started again: a key typed through the X
// server (xdotool) is in the recovery copy within seconds, and after SIGKILL and a restart the
// answer Yes to the restore question brings it back. Needs an X display (xvfb-run) and xdotool.
#include "app/mainwindow.h"
#include "editor/recoveryfiles.h"
#include "model/sheetbookfile.h"
#include "scripteddesktop.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace cs;

namespace {

constexpr int LongWaitMs = 30000;
const QByteArray Typed = "crash42";

// The copies in the folder, by file name.
QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*") + RecoveryFiles::copySuffix()}, QDir::Files, QDir::Name);
}

QByteArray keyLine1(const QByteArray& bookBytes, int sheet, int key)
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    if (readSheetBookBytes(bookBytes, book))
        return {};
    return book.sheets[sheet].keys[key].line1;
}

} // namespace

class TestRecoveryCrash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedWorkSurvivesAKill();
    void cleanup();

private:
    // xdotool's output, trimmed; empty when it failed or took too long.
    QString xdotool(const QStringList& args, int timeoutMs = LongWaitMs);
    QProcessEnvironment programEnvironment() const;
    bool startProgram();
    // What became of the program, for a failure that found no window of it.
    QByteArray programState() const;
    QPoint keyCentreInWindow(int position);

    QTemporaryDir home_;
    QProcess program_;
};

void TestRecoveryCrash::initTestCase()
{
    const bool ci = qEnvironmentVariable("CI") == QStringLiteral("true");
    QString missing;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QStringLiteral("xcb"))
        missing = QStringLiteral("an X display (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    else if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing = QStringLiteral("xdotool");
    if (!missing.isEmpty()) {
        if (ci)
            QFAIL(qPrintable(QStringLiteral("CI needs ") + missing));
        QSKIP(qPrintable(QStringLiteral("needs ") + missing));
    }
    QVERIFY(home_.isValid());
    for (const char* sub : {"state", "config", "tmp", "work"})
        QVERIFY(QDir().mkpath(home_.filePath(QLatin1String(sub))));
}

void TestRecoveryCrash::cleanup()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished();
    }
}

QString TestRecoveryCrash::xdotool(const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
}

QByteArray TestRecoveryCrash::programState() const
{
    if (program_.state() == QProcess::Running)
        return QByteArrayLiteral("the program is still running");
    return QStringLiteral("the program ended (%1, code %2)")
        .arg(program_.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("normally"))
        .arg(program_.exitCode())
        .toUtf8();
}

QProcessEnvironment TestRecoveryCrash::programEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), home_.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    // The single-instance socket lies in the temporary folder: a private one keeps this program
    // apart from any other running for the same user.
    env.insert(QStringLiteral("TMPDIR"), home_.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

bool TestRecoveryCrash::startProgram()
{
    program_.setProcessEnvironment(programEnvironment());
    program_.setWorkingDirectory(home_.filePath(QStringLiteral("work")));
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(CARDSCRIBER_EXE), {});
    return program_.waitForStarted();
}

QPoint TestRecoveryCrash::keyCentreInWindow(int position)
{
    // The same window built here, on the same display, fonts and style, tells where the key lies
    // in the program's window.
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    test::ScriptedDesktop desktop;
    QPoint centre;
    {
        TfrmPrint30 twin(desktop.desktop());
        twin.show();
        QTest::qWait(200);
        const QString name = QStringLiteral("Label%1").arg(position, 2, 10, QLatin1Char('0')) + QLatin1Char('1');
        if (auto* caption = twin.findChild<QWidget*>(name))
            centre = caption->mapTo(&twin, caption->rect().center());
        twin.hide();
    }
    QDir::setCurrent(previous);
    return centre;
}

void TestRecoveryCrash::typedWorkSurvivesAKill()
{
    const QString folder = home_.filePath(QStringLiteral("state/cardscriber"));
    const QPoint key7 = keyCentreInWindow(7);
    QVERIFY(!key7.isNull());

    QVERIFY(startProgram());
    const QString pid = QString::number(program_.processId());
    const QString window =
        xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
            .split(QLatin1Char('\n'))
            .constLast();
    QVERIFY2(!window.isEmpty(), ("the program's window did not show: " + programState()).constData());
    QTest::qWait(500);
    // A double click opens the key's edit box; Enter leaves it, which commits the text.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(key7.x()),
             QString::number(key7.y()), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("1")});
    QTest::qWait(300);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromLatin1(Typed)});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    // The copy follows within seconds, with no question and no save.
    QByteArray copied;
    QTRY_VERIFY_WITH_TIMEOUT(copiesIn(folder).size() == 1
                                 && keyLine1(copied = test::readFile(folder + u'/' + copiesIn(folder).constFirst()), 1, 1) == Typed,
                             LongWaitMs);
    const QString firstCopy = copiesIn(folder).constFirst();

    program_.kill();  // SIGKILL: nothing of the program runs any more
    QVERIFY(program_.waitForFinished());
    QCOMPARE(program_.exitStatus(), QProcess::CrashExit);
    QCOMPARE(copiesIn(folder), QStringList{firstCopy});

    QVERIFY(startProgram());
    const QString question = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("^確認$")})
                                 .split(QLatin1Char('\n'))
                                 .constLast();
    QVERIFY2(!question.isEmpty(), ("the restore question did not show: " + programState()).constData());
    QTest::qWait(300);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});  // はい is the default button

    // Restored, the work is this instance's own copy at once, byte for byte, and the old one is gone.
    QTRY_VERIFY_WITH_TIMEOUT(copiesIn(folder).size() == 1 && copiesIn(folder).constFirst() != firstCopy, LongWaitMs);
    const QByteArray restored = test::readFile(folder + u'/' + copiesIn(folder).constFirst());
    QCOMPARE(restored, copied);
    QCOMPARE(keyLine1(restored, 1, 1), Typed);
    QCOMPARE(program_.state(), QProcess::Running);
}

QTEST_MAIN(TestRecoveryCrash)
#include "test_recoverycrash.moc"
