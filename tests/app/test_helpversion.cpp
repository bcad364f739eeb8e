// The help command's lookup and hand-over to the desktop, and the version window with its
// settings, driven as real widgets on the offscreen platform.
#include "app/helpfile.h"
#include "app/versionwindow.h"
#include "desktop/qtdialogs.h"
#include "scripteddesktop.h"
#include "settings/windowsettings.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

using namespace cs;
using Kind = test::ScriptedDesktop::Kind;

namespace {

const QString Guide = QStringLiteral("カードスクライバ2008ヘルプガイド.pdf");

// Receives what readWindowSettings applies and keeps the place and the title for comparison.
// Height and width are dropped, and outerSize answers with the version window's client size, so no
// real widget or frame is involved.
class RecordedPlacement : public PlacementTarget {
public:
    QSize outerSize() const override { return {VersionClientWidth, VersionClientHeight}; }
    void setTop(int v) override { top = v; }
    void setLeft(int v) override { left = v; }
    void setHeight(int) override {}
    void setWidth(int) override {}
    void setCaption(const QString& c) override { caption = c; }
    int top = 0, left = 0;
    QString caption;
};

// What the Version section holds now.
RecordedPlacement storedVersion(const QString& workDir)
{
    RecordedPlacement p;
    readWindowSettings(workDir, SettingsWindow::Version, QSize(100000, 100000), p);
    return p;
}

// Environment variables changed for one test and put back afterwards.
class EnvironmentChange {
public:
    EnvironmentChange() = default;
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;
    ~EnvironmentChange()
    {
        // Newest first, so that a name changed twice ends at its first value: with PATH a, then
        // set to b and to c, the list holds a and b, and undoing b before a leaves a. A forward
        // walk would leave b.
        for (auto it = old_.rbegin(); it != old_.rend(); ++it)
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
    }
    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
    // whether it was set is stored beside the value; the destructor then unsets the one and
    // restores the other.
    void remember(const char* name) { old_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)}); }
    struct Old {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Old> old_;
};

// Writes the script and then gives its owner the right to run it; without that right a search of
// PATH passes the file over. False if either step fails.
bool makeExecutable(const QString& path, const QByteArray& script)
{
    return test::writeFile(path, script) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Shows the window and waits until it is active, since the version window takes its place and
// title on activation; a check made straight after show() could come too early. False when the
// wait times out.
bool activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

class HelpVersionTest : public QObject {
    Q_OBJECT

private slots:
    void helpLookup_data();
    void helpLookup();
    void noViewerSaysWhereTheGuideIs();
    void realOpenerHearsTheDesktop_data();
    void realOpenerHearsTheDesktop();
    void versionWindowShowsItsControls();
    void versionWindowTakesPlaceAndTitleOnActivation();
    void okWritesBackAndTheNextWindowOpensThere();
    void escapeDoesNotClose();
};

// What needs the desktop's own services, which the offscreen platform does not have; it runs on a
// real X server (test_helpversion_x11).
class DesktopServicesTest : public QObject {
    Q_OBJECT

private slots:
    void realOpenerPassesThePathWithoutAShell();
};

void HelpVersionTest::helpLookup_data()
{
    // Files are created relative to the temporary root: "work/" is workDir, "inst/" the installed
    // folder. expected: the path handed to the opener relative to the root, or empty for the
    // missing-file message.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withInstalled");
    QTest::addColumn<QString>("expected");

    QTest::newRow("guide in workDir") << QStringList{"work/" + Guide} << Guide << true << "work/" + Guide;
    QTest::newRow("workDir wins over installed") << QStringList{"work/" + Guide, "inst/" + Guide} << Guide << true
                                                 << "work/" + Guide;
    QTest::newRow("missing everywhere") << QStringList{} << Guide << true << QString();
    QTest::newRow("installed fallback") << QStringList{"inst/" + Guide} << Guide << true << "inst/" + Guide;
    QTest::newRow("no installed folder (build tree)") << QStringList{"inst/" + Guide} << Guide << false << QString();
    // The path is workDir alone: a folder, not a file, even with a guide installed.
    QTest::newRow("empty FileName") << QStringList{"inst/" + Guide} << QString() << true << QString();
    QTest::newRow("folder part appended unchanged") << QStringList{"work/doc/guide.pdf"} << "doc/guide.pdf" << true
                                                    << "work/doc/guide.pdf";
    // Both places an installed guide could be looked for are filled, with and without the folder
    // part, so a fallback by full name or by bare name would show up as a wrong path.
    QTest::newRow("folder part never falls back") << QStringList{"inst/doc/guide.pdf", "inst/guide.pdf"}
                                                  << "doc/guide.pdf" << true << QString();
    // Creating x makes a folder that bears the guide's name. A test for mere existence would
    // accept it; the lookup has to ask for a file.
    QTest::newRow("a folder of the guide's name") << QStringList{"work/" + Guide + "/x"} << Guide << false << QString();
    // Legal in a Linux file name, but a shell would split it at the spaces, run the $( ) and the
    // backquotes, end the command at the semicolon and expand the star.
    const QString odd = QStringLiteral("手引き $(touch pwned) `id` & 'a' \"b\"; *.pdf");
    QTest::newRow("spaces and shell characters") << QStringList{"work/" + odd} << odd << true << "work/" + odd;
}

void HelpVersionTest::helpLookup()
{
    QFETCH(QStringList, files);
    QFETCH(QString, fileName);
    QFETCH(bool, withInstalled);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString base = root.path() + u'/';
    QVERIFY(QDir(base).mkpath("work"));
    QVERIFY(QDir(base).mkpath("inst"));
    for (const QString& f : files) {
        QVERIFY(QDir(base).mkpath(QFileInfo(base + f).path()));
        QVERIFY(test::writeFile(base + f, "%PDF-1.4\n"));
    }
    const QString installed = withInstalled ? base + "inst" : QString();

    test::ScriptedDesktop desktop;
    if (expected.isEmpty())
        desktop.expect(Kind::Error, MissingHelpMessage);
    else
        desktop.expect(Kind::OpenDocument, base + expected);
    // The same object plays both the opener and the message side, so its calls record either kind.
    openHelpGuide(base + "work/", fileName, installed, desktop, desktop);
    VERIFY_DESKTOP(desktop);
    // Exactly one call: an opened guide brings no message, and a missing one is not handed to the
    // opener.
    QCOMPARE(desktop.calls.size(), 1);
    QCOMPARE(desktop.calls.constFirst().text, expected.isEmpty() ? MissingHelpMessage : base + expected);
    QVERIFY(!QFileInfo::exists(base + "work/pwned"));
}

void DesktopServicesTest::realOpenerPassesThePathWithoutAShell()
{
    // A stand-in for the desktop's launcher records the arguments it receives. A shell between
    // us and it would split the name at its spaces or run the $( ) inside it.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.path() + "/bin";
    QVERIFY(QDir().mkpath(bin));
    const QString record = root.path() + "/args";
    const QString launcher = bin + "/xdg-open";
    // Quoting $@ keeps an argument with spaces whole, and each argument gets a line of its own, so
    // the number of lines in the record is the number of arguments received.
    QVERIFY(test::writeFile(launcher, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                       + record + "'\n").toUtf8()));
    QVERIFY(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", (bin + u':').toUtf8() + qgetenv("PATH"));

    const QString path = root.path() + QStringLiteral("/手引き $(touch pwned) `id` & 'a'; *.pdf");
    QVERIFY(test::writeFile(path, "%PDF-1.4\n"));
    QtDocumentOpener opener;
    opener.openDocument(path, {});
    // The launcher runs as a separate process, so the record is polled for up to 10 seconds. Its
    // size is tested, not its existence, because the redirection creates the file before anything
    // is written. A new QFileInfo on each poll reads the size afresh.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 10000);
    const QStringList args = QString::fromUtf8(test::readFile(record)).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(args.size(), 1);
    // The argument is read as a file URL, so toLocalFile undoes any percent-encoding before the
    // comparison.
    QCOMPARE(QUrl(args.constFirst()).toLocalFile(), path);
    QVERIFY(!QFileInfo::exists(root.path() + "/pwned"));
    QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/pwned"));
}

void HelpVersionTest::noViewerSaysWhereTheGuideIs()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString work = root.path() + QStringLiteral("/作業/");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(test::writeFile(work + Guide, "%PDF-1.4\n"));
    test::ScriptedDesktop desktop;
    // The opener is scripted to answer Cancel, which stands for a document that was not shown. The
    // error has to follow it and give the full path of the guide, in the platform's own notation.
    desktop.expect(Kind::OpenDocument, work + Guide, Answer::Cancel)
        .expect(Kind::Error, QStringLiteral("PDF ファイルを表示するプログラムが見つかりません。\nヘルプガイドはここにあります：\n")
                                 + QDir::toNativeSeparators(work + Guide));
    openHelpGuide(work, Guide, QString(), desktop, desktop);
    VERIFY_DESKTOP(desktop);
}

void HelpVersionTest::realOpenerHearsTheDesktop_data()
{
    // launcher: the xdg-open the opener finds on PATH: a script's body, "real" for the system's own
    // in a session that has no program for PDF files, or empty for none at all.
    QTest::addColumn<QByteArray>("launcher");
    QTest::addColumn<bool>("shown");
    QTest::newRow("an application took it") << QByteArray("exit 0") << true;
    QTest::newRow("no method available (3)") << QByteArray("exit 3") << false;
    QTest::newRow("the desktop's launcher failed (4)") << QByteArray("exit 4") << false;
    // The shell kills itself, so the process ends by a signal and has no exit code to judge by;
    // that too counts as not shown.
    QTest::newRow("launcher killed") << QByteArray("kill -KILL $$") << false;
    QTest::newRow("the real xdg-open, no PDF program") << QByteArray("real") << false;
    QTest::newRow("no launcher at all") << QByteArray() << false;
}

void HelpVersionTest::realOpenerHearsTheDesktop()
{
    QFETCH(QByteArray, launcher);
    QFETCH(bool, shown);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.path() + "/bin";
    QVERIFY(QDir().mkpath(bin));
    const QString guide = root.path() + u'/' + Guide;
    QVERIFY(test::writeFile(guide, "%PDF-1.4\n"));

    // Declared after root and before opener, so on any return, also from a failed check or a skip,
    // the opener goes first, then the variables are put back, and the temporary folder they point
    // to is removed last.
    EnvironmentChange env;
    if (launcher == "real") {
        const QString real = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (real.isEmpty()) {
            // On the build server a missing tool is a failure, since a skip there would quietly
            // lose the row; elsewhere the row is skipped.
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                QFAIL("CI installs xdg-utils");
            QSKIP("needs xdg-open (xdg-utils)");
        }
        // A session outside any known desktop, without a display, without mailcap entries, whose
        // only "browser" fails: xdg-open has nothing left to try, as on a desktop where no program
        // for PDF files is installed.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                                 "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            env.unset(name);
        // With MAILCAPS naming an empty file, a mailcap lookup finds no entry for PDF, whatever
        // the system's own files hold.
        QVERIFY(test::writeFile(root.path() + "/mailcap", ""));
        env.set("MAILCAPS", (root.path() + "/mailcap").toUtf8());
        // The command false exits with 1 whatever it is given, so the browser fallback fails too.
        env.set("BROWSER", "false");
        // Home, data and configuration move to the temporary folder, so the user's own file
        // associations cannot supply a viewer.
        env.set("HOME", root.path().toUtf8());
        env.set("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        env.set("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
    } else if (launcher.isEmpty()) {
        env.set("PATH", bin.toUtf8());
    } else {
        QVERIFY(makeExecutable(bin + "/xdg-open", "#!/bin/sh\n" + launcher + "\n"));
        env.set("PATH", (bin + u':').toUtf8() + qgetenv("PATH"));
    }

    // A counter and not a flag, so that a callback made twice for one failure is caught.
    int notShown = 0;
    QtDocumentOpener opener;
    opener.openDocument(guide, [&notShown] { ++notShown; });
    // The outcome arrives after openDocument has returned. Waiting for pending() to reach 0 makes
    // the count final, and also keeps notShown alive as long as the callback can refer to it.
    QTRY_COMPARE_WITH_TIMEOUT(opener.pending(), 0, 30000);
    QCOMPARE(notShown, shown ? 0 : 1);
}

void HelpVersionTest::versionWindowShowsItsControls()
{
    QTemporaryDir dir;
    TfrmVersion window(dir.path() + u'/', nullptr);
    const auto label = [&window](const char* name) { return window.findChild<QLabel*>(QString::fromLatin1(name)); };
    QVERIFY(label("Image1") && label("Label1") && label("Label2") && label("Label3"));
    QCOMPARE(label("Label1")->text(), QStringLiteral("カードスクライバ 2008"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Ｖersion2.0"));
    QVERIFY(!label("Label3")->text().isEmpty());
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));

    // The icon is really drawn, not an empty 32 × 32 square.
    const QImage icon = label("Image1")->pixmap().toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // A clear corner and a solid centre tell a drawn icon from a blank pixmap, which would be the
    // same at both points.
    QVERIFY(icon.pixelColor(0, 0).alpha() == 0);
    QVERIFY(icon.pixelColor(16, 16).alpha() == 255);

    QVERIFY(activate(window));
    QCOMPARE(window.size(), QSize(444, 104));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(window.windowTitle(), QStringLiteral("バージョン情報"));
    // Every control lies inside the client area, and every text fits its label.
    for (QWidget* child : window.findChildren<QWidget*>())
        QVERIFY2(window.rect().contains(child->geometry()), qPrintable(child->objectName()));
    for (const char* name : {"Label1", "Label2", "Label3"})
        QVERIFY2(label(name)->fontMetrics().horizontalAdvance(label(name)->text()) <= label(name)->width(), name);
}

void HelpVersionTest::versionWindowTakesPlaceAndTitleOnActivation()
{
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    // "版" and "報" in code page 932.
    QVERIFY(test::writeFile(work + MainSettingsFile, "[Version]\r\nTop=123\r\nLeft=77\r\nCaption=\x94\xc5\x8f\xee\x95\xf1\r\n"));
    test::ScriptedDesktop busy;
    TfrmVersion window(work, &busy);
    QVERIFY(activate(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("版情報"));
    QCOMPARE(window.pos(), QPoint(77, 123));
    // At least one busy period was begun by the activation, and depth 0 shows that it has ended.
    QVERIFY(busy.busyCalls >= 1);
    QCOMPARE(busy.busyDepth, 0);

    // Activated again after another window had the focus: back to the stored place.
    window.move(300, 300);
    QWidget other;
    QVERIFY(activate(other));
    const int before = busy.busyCalls;
    QVERIFY(activate(window));
    QCOMPARE(window.pos(), QPoint(77, 123));
    QVERIFY(busy.busyCalls > before);
    // Nothing was written: only OK writes.
    QCOMPARE(test::readFile(work + MainSettingsFile),
             QByteArray("[Version]\r\nTop=123\r\nLeft=77\r\nCaption=\x94\xc5\x8f\xee\x95\xf1\r\n"));
}

void HelpVersionTest::okWritesBackAndTheNextWindowOpensThere()
{
    QTemporaryDir dir;
    const QString work = dir.path() + u'/';
    const QSize screen = QGuiApplication::primaryScreen()->size();

    QPoint firstPlace;
    QSize outer;
    bool closedByOk = false;
    // showVersion does not return until the window is closed, so the steps are queued beforehand
    // and run inside its event loop. If no version window is modal by then, the callback returns
    // early and closedByOk stays false.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmVersion*>(QApplication::activeModalWidget());
        if (!w || !QTest::qWaitForWindowActive(w))
            return;
        firstPlace = w->pos();
        outer = w->frameGeometry().size();
        // Moved away from the opening place, so that what OK stores can be told from the centred
        // position.
        w->move(210, 95);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        closedByOk = !w->isVisible();
    });
    TfrmVersion::showVersion(work, nullptr, nullptr);
    QVERIFY(closedByOk);
    // No settings yet: centred on the screen.
    QCOMPARE(firstPlace, QPoint(centredPosition(screen.width(), outer.width()),
                                centredPosition(screen.height(), outer.height())));
    RecordedPlacement stored = storedVersion(work);
    QCOMPARE(stored.top, 95);
    QCOMPARE(stored.left, 210);
    QCOMPARE(stored.caption, QStringLiteral("バージョン情報"));

    QPoint secondPlace;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmVersion*>(QApplication::activeModalWidget());
        if (!w || !QTest::qWaitForWindowActive(w))
            return;
        secondPlace = w->pos();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    TfrmVersion::showVersion(work, nullptr, nullptr);
    QCOMPARE(secondPlace, QPoint(210, 95));
}

void HelpVersionTest::escapeDoesNotClose()
{
    QTemporaryDir dir;
    TfrmVersion window(dir.path() + u'/', nullptr);
    QVERIFY(activate(window));
    // keyClick delivers the key before it returns, so the window's state can be tested at once.
    // The missing settings file shows that Escape did not take the path of OK either, which writes
    // one.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QVERIFY(!QFileInfo::exists(dir.path() + u'/' + MainSettingsFile));
}

// Each registration runs every slot of its class, so a slot added to either cannot be left out.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The platform picks the class, so one binary serves both runs. qExec returns the number
        // of failures, which becomes the exit code, 0 for a pass.
        HelpVersionTest test;
        return QTest::qExec(&test, argc, argv);
    }
    DesktopServicesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_helpversion.moc"
