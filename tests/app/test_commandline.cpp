// The real program started as a file manager starts it, `cardscriber BOOK.tmr`: the book named on
// the command line is the one the window shows. The running program is asked for its title over
// its single-instance socket, so no display is needed.
#include "model/sheetbook.h"
#include "model/sheetbookfile.h"
#include "testfiles.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace cs;

namespace {

constexpr int LongWaitMs = 30000;
const QString DefaultTitle = QStringLiteral("カードスクライバ2008");

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void namedBookIsOpened_data();
    void namedBookIsOpened();
    void withoutABookTheWindowIsEmpty();

private:
    bool startProgram(const QStringList& arguments);
    // The running program's window title; empty while it does not answer.
    QString programTitle();

    std::unique_ptr<QTemporaryDir> home_;
    QProcess program_;
};

void TestCommandLine::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    for (const char* sub : {"state", "config", "tmp", "work", "books"})
        QVERIFY(QDir().mkpath(home_->filePath(QLatin1String(sub))));
}

void TestCommandLine::cleanup()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished();
    }
    home_.reset();
}

bool TestCommandLine::startProgram(const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), home_->filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_->filePath(QStringLiteral("config")));
    // The single-instance socket lies in the temporary folder: a private one keeps this program
    // apart from any other running for the same user.
    env.insert(QStringLiteral("TMPDIR"), home_->filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program_.setProcessEnvironment(env);
    program_.setWorkingDirectory(home_->filePath(QStringLiteral("work")));
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(CARDSCRIBER_EXE), arguments);
    return program_.waitForStarted();
}

QString TestCommandLine::programTitle()
{
    QLocalSocket socket;
    socket.connectToServer(home_->filePath(QStringLiteral("tmp/cardscriber-%1").arg(getuid())));
    if (!socket.waitForConnected(1000))
        return {};
    socket.write("title?\n");
    socket.flush();
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(1000))
            return {};
    return QString::fromUtf8(socket.readLine().trimmed());
}

void TestCommandLine::namedBookIsOpened_data()
{
    // argument: as typed, relative to the folder the program starts in (work/).
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("absolute path") << QString() << QStringLiteral("本社 内線.tmr");
    QTest::newRow("relative to the start folder") << QStringLiteral("../books/本社 内線.tmr") << QStringLiteral("本社 内線.tmr");
}

void TestCommandLine::namedBookIsOpened()
{
    QFETCH(QString, argument);
    QFETCH(QString, fileName);
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    const QString path = home_->filePath(QStringLiteral("books/") + fileName);
    QVERIFY(!writeSheetBook(path, book));
    if (argument.isEmpty())
        argument = path;

    QVERIFY(startProgram({argument}));
    const QString expected = DefaultTitle + QStringLiteral("＜") + fileName + QStringLiteral("＞");
    QString title;
    QTRY_COMPARE_WITH_TIMEOUT((title = programTitle()), expected, LongWaitMs);
    QCOMPARE(program_.state(), QProcess::Running);
}

void TestCommandLine::withoutABookTheWindowIsEmpty()
{
    // The same start without an argument answers with the bare title: the title above comes from
    // the book, not from the way the program is asked.
    QVERIFY(startProgram({}));
    QTRY_COMPARE_WITH_TIMEOUT(programTitle(), DefaultTitle, LongWaitMs);
}

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
