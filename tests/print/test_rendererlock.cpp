// The renderer lock between the preview's painting and the print jobs: who waits, who gives up,
// what the user is asked while another print holds the renderer, and where the lock lives.
#include "printjobfixture.h"
#include "recordingdevice.h"
#include "scripteddesktop.h"
#include "testfiles.h"
#include "scriptedjobdialogs.h"
#include "scriptedprintdialogs.h"

#include "model/cp932.h"
#include "model/sheetrange.h"
#include "print/printcommand.h"
#include "print/printjobs.h"
#include "print/pdfexport.h"
#include "print/rendererlock.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace cs;
using namespace cs::test;
using printtest::RecordingDevice;
using Kind = ScriptedDesktop::Kind;
using Fixture = printtest::OneSheetFixture;

namespace {

// Lets the other print end (or not) when the user is asked whether to try again.
class OtherPrintEnds : public ScriptedDesktop {
public:
    // Not owned, and null unless a test sets it. While it stays null the other print keeps the
    // renderer, so trying again is refused again.
    RendererLock* other = nullptr;
    // One entry per question: its length counts the questions, its values say how deep the busy
    // state was at each.
    QList<int> busyDepthWhenAsked;
    Answer warningOkCancel(const QString& text) override
    {
        // Taken before the scripted answer is given, so it shows the pointer as the user would see
        // it over the message.
        busyDepthWhenAsked << busyDepth;
        // The release has to come before the answer returns: the caller tries the lock again right
        // after an OK and would find it still held.
        if (other)
            other->unlock();
        return ScriptedDesktop::warningOkCancel(text);
    }
};

} // namespace

// Two RendererLock objects on one path play the preview and a print, so a conflict can be staged
// inside one process; only lockDiesWithItsHolder forks a second one. The lock files lie in a
// temporary directory of the test, away from a running program's lock, except that defaultLockFile
// also locks the real fallback file.
class TestRendererLock : public QObject {
    Q_OBJECT

private slots:
    // Both holders live in the same process, so the lock has to belong to the object that took it.
    // One that counts per process, as POSIX record locks do, would let the second holder in and
    // fail here.
    void lockExcludesAnotherHolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QjoyvBeod7.lock"));
        RendererLock painting(path);
        RendererLock printing(path);
        QVERIFY(printing.tryLockFor(0));
        QVERIFY(!painting.tryLockFor(100));
        printing.unlock();
        QVERIFY(painting.tryLockFor(100));
        painting.unlock();
    }

    void printingWaitsForThePaint()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QjoyvBeod7.lock"));
        RendererLock painting(path);
        RendererLock printing(path);
        QVERIFY(painting.tryLockFor(0));
        // The paint ends on a second thread because printSheetCopies blocks this one while it
        // waits. The wait inside the print has to outlast these 350 ms, or the outcome would be a
        // busy renderer.
        std::thread paintEnds([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
            painting.unlock();
        });
        Fixture f("p.bmp", true);
        RecordingDevice device;
        const PrintOutcome outcome = printSheetCopies(device, f.source, PrintOffset{}, 2, &printing);
        // Joined before the first check: a failing QVERIFY returns from the test, and destroying a
        // thread that is still joinable ends the whole program.
        paintEnds.join();
        QVERIFY(outcome.ok);
        QCOMPARE(device.jobs.size(), 2);
        QVERIFY(!printing.isHeld());
        // Free again for the next paint.
        QVERIFY(painting.tryLockFor(0));
    }

    void printingHoldsTheLockWhileDrawing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QjoyvBeod7.lock"));
        RendererLock printing(path);
        Fixture f("p.bmp", true);
        RecordingDevice device;
        // Every job is drawn and handed over while printing holds the renderer.
        int handedOver = 0;
        int lockTaken = 0;
        // Called while a job is open on the device. A third lock on the same path probes without
        // waiting, and the result is only counted: a QVERIFY in here would return from the lambda
        // and not from the test.
        device.whileOpen = [&] {
            ++handedOver;
            RendererLock other(path);
            if (other.tryLockFor(0))
                other.unlock();
            else
                ++lockTaken;
        };
        int colorIndex = 0;
        QVERIFY(printSheetCopies(device, f.source, PrintOffset{}, 2, &printing).ok);
        QVERIFY(printCalibrationCopies(device, PrintOffset{}, 1, colorIndex, &printing).ok);
        QVERIFY(printSheetJob(device, f.source, PrintOffset{}, &printing).ok);
        // Two sheet copies as two jobs, one calibration cross and one single sheet job: 2 + 1 + 1
        // = 4.
        QCOMPARE(handedOver, 4);
        QCOMPARE(lockTaken, 4);
        QVERIFY(!printing.isHeld());
    }

    void printingGivesUpWhileAnotherHoldsTheRenderer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sheet, one job per copy") << 0;
        QTest::newRow("calibration cross") << 1;
        QTest::newRow("sheet, one job") << 2;
    }

    void printingGivesUpWhileAnotherHoldsTheRenderer()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QjoyvBeod7.lock"));
        RendererLock other(path);
        RendererLock printing(path);
        // Held to the end of the test, so the print's wait has to run out by itself.
        QVERIFY(other.tryLockFor(0));
        Fixture f("p.bmp", true);
        RecordingDevice device;
        int colorIndex = 0;
        // The kind picks one of the three ways to print; each takes the lock on its own, so each
        // has to give up on its own.
        const PrintOutcome outcome = kind == 0   ? printSheetCopies(device, f.source, PrintOffset{}, 2, &printing)
                                     : kind == 1 ? printCalibrationCopies(device, PrintOffset{}, 2, colorIndex, &printing)
                                                 : printSheetJob(device, f.source, PrintOffset{}, &printing);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.failure, PrintFailure::RendererBusy);
        QCOMPARE(outcome.error, RendererBusyMessage);
        // Nothing begun, so nothing to abandon, and the next cross keeps its colour.
        QCOMPARE(device.begun, 0);
        QCOMPARE(colorIndex, 0);
        QVERIFY(!printing.isHeld());
        // The refused print must not release a lock that it did not get.
        QVERIFY(other.isHeld());
    }

    void busyRendererLetsTheUserTryAgain_data()
    {
        QTest::addColumn<QList<int>>("answers");  // to the question, in order
        QTest::addColumn<bool>("otherEnds");       // the other print ends while the user is asked
        QTest::addColumn<int>("jobs");
        // The first try is refused, the question releases the other holder, and the second try
        // prints two copies as two jobs.
        QTest::newRow("the other print ended, tried again") << QList<int>{int(Answer::Ok)} << true << 2;
        QTest::newRow("given up") << QList<int>{int(Answer::Cancel)} << false << 0;
        QTest::newRow("still busy, given up the second time")
            << QList<int>{int(Answer::Ok), int(Answer::Cancel)} << false << 0;
    }

    void busyRendererLetsTheUserTryAgain()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, otherEnds);
        QFETCH(int, jobs);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QjoyvBeod7.lock"));
        RendererLock other(path);
        RendererLock printing(path);
        QVERIFY(other.tryLockFor(0));
        Fixture f("p.bmp", true);
        RecordingDevice device;
        ScriptedPrintDialogs dialogs;
        dialogs.answer = PrintChoice{&device, 2};
        OtherPrintEnds scripted;
        if (otherEnds)
            scripted.other = &other;
        for (int answer : answers)
            scripted.expect(Kind::WarningOkCancel, QStringLiteral("ほかの印刷が終わっていないため、印刷できませんでした。\nもう一度試しますか？"),
                            Answer(answer));
        Desktop desktop = scripted.desktop();
        desktop.printDialogs = &dialogs;
        PrintRequest request;
        request.source = f.source;
        request.jobPerCopy = true;
        request.lock = &printing;
        // Each answer stands for one refused try, and a successful try follows if the other print
        // ended. The first row so has 1 + 1 = 2 busy spells, the second 1, the third 2.
        runPrintCommand(request, desktop);
        VERIFY_DESKTOP(scripted);
        // Trying again keeps the printer and the number of copies already chosen; the print dialog
        // is not shown a second time.
        QCOMPARE(dialogs.runs, 1);
        QCOMPARE(device.jobs.size(), jobs);
        // The busy pointer during every wait, the normal one while the user is asked.
        QCOMPARE(scripted.busyCalls, int(answers.size()) + (otherEnds ? 1 : 0));
        QCOMPARE(scripted.busyDepth, 0);
        QCOMPARE(scripted.busyDepthWhenAsked, QList<int>(answers.size(), 0));
        QVERIFY(!printing.isHeld());
    }

    // A killed process runs no destructor, so the lock has to vanish with the process itself. A
    // lock that consisted of the file merely existing would stay behind and block printing for
    // good.
    void lockDiesWithItsHolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QjoyvBeod7.lock"));
        // The child reports through the pipe once it has tried the lock; without that the parent
        // could look before the lock is taken.
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child leaves by _exit or by the signal and does not return from here: returning
            // would go on with the test run in a second process and remove the temporary directory
            // under the parent.
            RendererLock held(path);
            const char c = held.tryLockFor(1000) ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1)
                _exit(2);
            pause();  // killed while holding the lock
            _exit(0);
        }
        // With the parent's own write end closed, read returns 0 if the child dies without
        // reporting, instead of blocking.
        close(ready[1]);
        char c = 0;
        QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
        close(ready[0]);
        QCOMPARE(c, 'y');
        RendererLock mine(path);
        QVERIFY(!mine.tryLockFor(50));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; kill only sends the signal, and the lock may still
        // be held when it returns.
        waitpid(child, &status, 0);
        QVERIFY(mine.tryLockFor(1000));
        mine.unlock();
    }

    void defaultLockFile()
    {
        QTemporaryDir runtime;
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QCOMPARE(RendererLock::defaultPath(), runtime.filePath(QStringLiteral("QjoyvBeod7.lock")));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString fallback = RendererLock::defaultPath();
        // Put back before the checks on the fallback, which return from the test when they fail.
        if (!saved.isEmpty())
            qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY2(fallback.endsWith(QStringLiteral("/QjoyvBeod7.lock")), qPrintable(fallback));
        struct stat st {};
        // Looks at the directory that holds the lock file: it has to belong to the user and be
        // closed to others, so that no other user can reach the lock in it.
        QCOMPARE(stat(QFile::encodeName(QFileInfo(fallback).path()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QCOMPARE(st.st_uid, getuid());
        RendererLock lock(fallback);
        QVERIFY(lock.tryLockFor(100));
        lock.unlock();
    }
};

QTEST_MAIN(TestRendererLock)
#include "test_rendererlock.moc"
