// The parts of the start-up that need no main window: the working folder, the lookup of a
// running instance, the program icon, the look and the work done beside the main thread.
#include "app/application.h"
#include "app/earlystart.h"
#include "app/mainwindow.h"
#include "app/programicon.h"
#include "app/singleinstance.h"

#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace cs;

class StartUpPartsTest : public QObject {
    Q_OBJECT

private slots:
    void theProgramIconIsDrawnAtEverySizeAskedFor()
    {
        const QIcon icon = programIcon();
        QList<QSize> sizes;
        for (const int side : {16, 24, 32, 48, 64})
            sizes << QSize(side, side);
        QCOMPARE(icon.availableSizes(), sizes);
        // Offered sizes and larger ones, drawn at their own size, not scaled up.
        for (const int side : {16, 48, 64, 128, 256}) {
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

    void earlyWorkRunsBesideTheMainThreadAndIsWaitedFor()
    {
        std::atomic<bool> done = false;
        std::thread::id worker;
        {
            EarlyStart early([&] {
                worker = std::this_thread::get_id();
                // Long enough that a wait which did not wait would find the work unfinished.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                done = true;
            });
            finishEarlyStart();
            QVERIFY(done);
            QVERIFY(worker != std::this_thread::get_id());
            finishEarlyStart(); // a second wait returns at once
        }
        // Once the program's early start is gone there is nothing to wait for.
        finishEarlyStart();

        // Without a wait, the object waits for its work as it goes.
        done = false;
        {
            EarlyStart early([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                done = true;
            });
        }
        QVERIFY(done);
    }

    void theSecondPartWaitsForTheApplicationAndIsWaitedFor()
    {
        std::atomic<bool> firstDone = false;
        std::atomic<bool> secondStarted = false;
        std::atomic<bool> secondDone = false;
        std::atomic<bool> secondAfterFirst = false;
        {
            EarlyStart early([&] { firstDone = true; },
                             [&] {
                                 secondStarted = true;
                                 secondAfterFirst = firstDone.load();
                                 // Long enough that a wait which did not wait would find it unfinished.
                                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                 secondDone = true;
                             });
            finishEarlyStart();
            QVERIFY(firstDone);
            // Held back until the application object says it exists.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            QVERIFY(!secondStarted);
            early.applicationMade();
            early.finishAll();
            QVERIFY(secondDone);
            QVERIFY(secondAfterFirst);
        }

        // Never told that the application exists, the thread ends without the second part.
        secondStarted = false;
        {
            EarlyStart early([] {}, [&] { secondStarted = true; });
        }
        QVERIFY(!secondStarted);
    }

    void theInterfaceFontTakesAnInstalledAlternative_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("kept");
        QTest::newRow("an installed face is kept") << "DejaVu Sans" << true;
        QTest::newRow("a missing face gives way") << "No Such Face" << false;
    }

    void theInterfaceFontTakesAnInstalledAlternative()
    {
        QFETCH(QString, family);
        QFETCH(bool, kept);
        const QStringList installed = QFontDatabase::families();
        if ((!installed.contains(QStringLiteral("IPAPGothic")) || !installed.contains(QStringLiteral("DejaVu Sans")))
            && qEnvironmentVariable("CI") != QLatin1String("true"))
            QSKIP("the IPA and DejaVu fonts are not installed here");
        const QFont before = QApplication::font();
        QFont font = before;
        font.setFamily(family);
        QApplication::setFont(font);
        settleInterfaceFont();
        QCOMPARE(QApplication::font().family(), kept ? family : QStringLiteral("IPAPGothic"));
        QCOMPARE(QApplication::font().pointSize(), before.pointSize());
        QApplication::setFont(before);
    }

    void theLookNamesAdwaitaWhereTheDesktopNamesNoIconTheme_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("taken");
        QTest::newRow("none (offscreen)") << QString() << "Adwaita";
        QTest::newRow("only the base theme (plain X11)") << "hicolor" << "Adwaita";
        QTest::newRow("a desktop's own theme") << "breeze" << "breeze";
    }

    void theLookNamesAdwaitaWhereTheDesktopNamesNoIconTheme()
    {
        QFETCH(QString, named);
        QFETCH(QString, taken);
        bool adwaita = false;
        for (const QString& folder : QIcon::themeSearchPaths() + QStringList{QStringLiteral("/usr/share/icons")})
            adwaita = adwaita || QDir(folder).exists(QStringLiteral("Adwaita/index.theme"));
        if (!adwaita && qEnvironmentVariable("CI") != QLatin1String("true"))
            QSKIP("the Adwaita icon theme is not installed here");
        const QString themeBefore = QIcon::themeName();
        QIcon::setThemeName(named);
        applyApplicationLook();
        QCOMPARE(QIcon::themeName(), taken);
        // The tool bar's pictures come from it.
        QVERIFY(!QIcon::fromTheme(QStringLiteral("document-new")).isNull());
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
        QIcon::setThemeName(themeBefore);
    }
};

QTEST_MAIN(StartUpPartsTest)
#include "test_startupparts.moc"
