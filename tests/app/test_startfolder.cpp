// The working folder chosen at start: the current folder when it holds settings files or the
// program runs from its build folder, otherwise the user's configuration folder.
#include "app/application.h"
#include "settings/windowsettings.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace cs;

class StartFolderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QDir::setCurrent(start_); }
    void workFolder_data();
    void workFolder();
    void unwritableConfigStaysWhereStarted();

private:
    const QString start_ = QDir::currentPath();
};

void StartFolderTest::workFolder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("settingsFileThere");
    QTest::addColumn<bool>("movesToConfig");

    QTest::newRow("build folder, empty") << false << QString() << false;
    QTest::newRow("installed, empty (home or launcher folder)") << true << QString() << true;
    QTest::newRow("installed, Cardscriber.ini there") << true << MainSettingsFile << false;
    QTest::newRow("installed, Cardscriber2.ini there") << true << SheetListSettingsFile << false;
}

void StartFolderTest::workFolder()
{
    QFETCH(bool, installed);
    QFETCH(QString, settingsFileThere);
    QFETCH(bool, movesToConfig);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString started = home.path() + "/somewhere";
    QVERIFY(QDir().mkpath(started));
    if (!settingsFileThere.isEmpty())
        QVERIFY(test::writeFile(started + u'/' + settingsFileThere, "[Print30]\r\n"));
    // Not yet there: the first start makes it.
    const QString config = home.path() + "/config";
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QVERIFY(QDir::setCurrent(started));

    const QString chosen = enterWorkFolder(installed);
    const QString expected = movesToConfig ? config + "/cardscriber" : started;
    QCOMPARE(chosen, expected);
    QCOMPARE(QDir::currentPath(), expected);
    QCOMPARE(QFileInfo(config + "/cardscriber").isDir(), movesToConfig);
}

void StartFolderTest::unwritableConfigStaysWhereStarted()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A file where the configuration folder would be: the folder cannot be made.
    QVERIFY(test::writeFile(home.path() + "/config", "not a folder"));
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QVERIFY(QDir::setCurrent(home.path()));
    QCOMPARE(enterWorkFolder(true), home.path());
    QCOMPARE(QDir::currentPath(), home.path());
}

QTEST_MAIN(StartFolderTest)
#include "test_startfolder.moc"
