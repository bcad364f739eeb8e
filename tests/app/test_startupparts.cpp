// The parts of the start-up that need no main window: the working folder, the lookup of a
// running instance, and the program icon.
#include "app/mainwindow.h"
#include "app/programicon.h"
#include "app/singleinstance.h"

#include <QIcon>
#include <QTest>
#include <QThread>
#include <memory>

using namespace cs;

class StartUpPartsTest : public QObject {
    Q_OBJECT

private slots:
    void theProgramIconIsDrawnAtEverySizeAskedFor()
    {
        const QIcon icon = programIcon();
        QList<QSize> sizes;
        for (const int side : {16, 24, 32, 48, 64, 128, 256})
            sizes << QSize(side, side);
        QCOMPARE(icon.availableSizes(), sizes);
        for (const int side : {16, 48, 256}) {
            const QImage drawn = icon.pixmap(QSize(side, side)).toImage();
            QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied), programIconImage(side));
        }
        QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
    }

    void workDirectory_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("workDir");
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("folder") << "/home/user" << "/home/user/";
        QTest::newRow("ends in a double-byte character") << "/home/ソ" << "/home/ソ/";
    }

    void workDirectory()
    {
        QFETCH(QString, current);
        QFETCH(QString, workDir);
        QCOMPARE(workDirectoryOf(current), workDir);
    }

    void singleInstance_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("found");
        QTest::newRow("exactly the application title") << "カードスクライバ" << true;
        QTest::newRow("default window title") << "カードスクライバ2008" << false;
        QTest::newRow("title with a file") << "カードスクライバ＜a.tmr＞" << false;
    }

    void singleInstance()
    {
        QFETCH(QString, title);
        QFETCH(bool, found);
        const QString socket = QStringLiteral("cardscriber-test-%1").arg(QCoreApplication::applicationPid());
        QWidget running;
        running.setWindowTitle(title);
        InstanceServer server(&running, socket);
        QVERIFY(server.isListening());
        bool answer = false;
        // The asking side blocks, so it runs on its own thread while this one answers.
        std::unique_ptr<QThread> asker(QThread::create([&] { answer = raiseRunningInstance(socket); }));
        asker->start();
        QTRY_VERIFY(asker->isFinished());
        QCOMPARE(answer, found);
        QCOMPARE(running.isVisible(), found);
    }

    void noRunningInstance()
    {
        QVERIFY(!raiseRunningInstance(QStringLiteral("cardscriber-test-nobody")));
    }
};

QTEST_MAIN(StartUpPartsTest)
#include "test_startupparts.moc"
