// The start-up offer of work left unsaved by an instance that is gone: restored, declined, or
// refused as damaged, through the scripted prompts.
#include "app/recoveryoffer.h"
#include "editor/recoverycopy.h"
#include "editor/session.h"
#include "model/sheetbookfile.h"
#include "scripteddesktop.h"
#include "testfiles.h"

#include <QtTest>
#include <memory>

using namespace cs;
using K = cs::test::ScriptedDesktop::Kind;

namespace {

// The member order matters: the session is built on the desktop and the copy on the session, and
// destruction runs the other way, so neither loses what it refers to.
struct Instance {
    test::ScriptedDesktop desktop;
    EditorSession session{desktop.desktop()};
    std::unique_ptr<RecoveryCopy> copy;
    explicit Instance(const QString& folder) : copy(std::make_unique<RecoveryCopy>(session, folder))
    {
        session.setTitle(QStringLiteral("T"));
        session.start();
    }
};

// A copy as an instance that was killed leaves it; returns its files.
RecoveryFiles leaveCopy(const QString& folder, const QByteArray& label)
{
    // `gone` is destroyed on return, yet its files stay on disk for the next instance to find.
    // Only their paths are handed back.
    Instance gone(folder);
    gone.session.commitKeyText(KeyLines{label, ""});
    if (!gone.copy->writeNow())
        return {};
    return gone.copy->files();
}

// A copy consists of three files, and one left behind is enough to make this false.
bool noneLeft(const RecoveryFiles& files)
{
    return !QFileInfo::exists(files.copy) && !QFileInfo::exists(files.origin) && !QFileInfo::exists(files.lock);
}

} // namespace

class TestRecoveryOffer : public QObject {
    Q_OBJECT
private slots:
    void yesRestoresAndTheWorkIsCopiedAgainAtOnce()
    {
        QTemporaryDir dir;
        const RecoveryFiles old = leaveCopy(dir.path(), "201");
        // Read before the offer, since a restore removes the old files.
        const QByteArray bytes = test::readFile(old.copy);
        QVERIFY(!bytes.isEmpty());

        Instance next(dir.path());
        next.desktop.expect(K::ConfirmYesNo, RestoreQuestion, Answer::Yes);
        QVERIFY(offerRecovery(next.session, *next.copy, next.desktop, dir.path()));
        VERIFY_DESKTOP(next.desktop);
        // Comparing the serialized book with the old file covers the whole content, not just the
        // label that was typed.
        QCOMPARE(sheetBookBytes(next.session.document().book), bytes);
        QVERIFY(noneLeft(old));
        // Nothing waits to be written: the restored work is already in the new instance's own
        // copy, as the next line confirms.
        QVERIFY(!next.copy->pending());
        QCOMPARE(test::readFile(next.copy->files().copy), bytes);
    }

    void noRemovesTheCopyAndKeepsTheFreshBook()
    {
        QTemporaryDir dir;
        const RecoveryFiles old = leaveCopy(dir.path(), "201");
        Instance next(dir.path());
        // A copy by value taken before the offer, so any change the offer made to the session's
        // book would show.
        const SheetBook fresh = next.session.document().book;
        next.desktop.expect(K::ConfirmYesNo, RestoreQuestion, Answer::No);
        QVERIFY(!offerRecovery(next.session, *next.copy, next.desktop, dir.path()));
        VERIFY_DESKTOP(next.desktop);
        QVERIFY(noneLeft(old));
        QVERIFY(next.session.document().book == fresh);
        // Declining leaves the book unchanged, so this instance has no copy of its own either.
        QVERIFY(!QFileInfo::exists(next.copy->files().copy));
        // Asked once: the next start finds nothing.
        QVERIFY(!offerRecovery(next.session, *next.copy, next.desktop, dir.path()));
        VERIFY_DESKTOP(next.desktop);
    }

    void aDamagedCopyIsReportedAndSetAsideAndTheNextIsStillOffered()
    {
        QTemporaryDir dir;
        const RecoveryFiles good = leaveCopy(dir.path(), "good");
        const RecoveryFiles damaged = leaveCopy(dir.path(), "damaged");
        const QByteArray goodBytes = test::readFile(good.copy);
        // Keeps only the first 5000 bytes, as a write broken off midway would. The start of the
        // file is still genuine, so the damage lies in what is missing.
        const QByteArray cut = test::readFile(damaged.copy).left(5000);
        QVERIFY(test::writeFile(damaged.copy, cut));
        // The damaged one is the newer, so it comes first.
        QFile older(good.copy);
        QVERIFY(older.open(QIODevice::ReadWrite));
        // The two copies were written moments apart; setting this one back 60 seconds makes their
        // order certain. setFileTime() works only on an open file.
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        older.close();

        Instance next(dir.path());
        // One call has to get through both copies: the error for the damaged one, then the
        // question for the good one.
        next.desktop.expect(K::Error).expect(K::ConfirmYesNo, RestoreQuestion, Answer::Yes);
        QVERIFY(offerRecovery(next.session, *next.copy, next.desktop, dir.path()));
        VERIFY_DESKTOP(next.desktop);
        // The report is the first call because the newer, damaged copy is handled first.
        const QString report = next.desktop.calls.at(0).text;
        QVERIFY2(report.contains(QStringLiteral("壊れている")) && report.contains(damaged.copy + QStringLiteral(".damaged")),
                 qPrintable(report));
        // The damaged bytes are kept unchanged under the new name, while nothing remains under the
        // old ones.
        QCOMPARE(test::readFile(damaged.copy + QStringLiteral(".damaged")), cut);
        QVERIFY(noneLeft(damaged));
        QCOMPARE(sheetBookBytes(next.session.document().book), goodBytes);
    }

    void aDamagedCopyAloneLeavesTheFreshBook()
    {
        QTemporaryDir dir;
        const RecoveryFiles damaged = leaveCopy(dir.path(), "damaged");
        QVERIFY(test::writeFile(damaged.copy, "garbage"));
        Instance next(dir.path());
        const SheetBook fresh = next.session.document().book;
        next.desktop.expect(K::Error);
        // With no readable copy the user is told of the damage but asked nothing, and the result
        // is false as after a No.
        QVERIFY(!offerRecovery(next.session, *next.copy, next.desktop, dir.path()));
        VERIFY_DESKTOP(next.desktop);
        QVERIFY(next.session.document().book == fresh);
    }

    void aRunningInstancesCopyIsNotOffered()
    {
        QTemporaryDir dir;
        // Unlike the instance in leaveCopy(), this one stays alive until the end of the test, so
        // its copy still has an owner while the next instance looks through the same folder.
        Instance running(dir.path());
        running.session.commitKeyText(KeyLines{"mine", ""});
        QVERIFY(running.copy->writeNow());
        Instance next(dir.path());
        // No prompt is scripted, so the copy has to be passed over silently.
        QVERIFY(!offerRecovery(next.session, *next.copy, next.desktop, dir.path()));
        VERIFY_DESKTOP(next.desktop);
        QVERIFY(QFileInfo::exists(running.copy->files().copy));
    }
};

QTEST_MAIN(TestRecoveryOffer)
#include "test_recoveryoffer.moc"
