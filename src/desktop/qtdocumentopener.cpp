#include "qtdocumentopener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace cs {

QtDocumentOpener::QtDocumentOpener() : launchers_(std::make_unique<QObject>()) {}

QtDocumentOpener::~QtDocumentOpener()
{
    // Outside a known desktop xdg-open waits for the viewer it started; ending the launcher leaves
    // the viewer open, and nobody is left to hear the answer.
    for (QProcess* launcher : launchers_->findChildren<QProcess*>()) {
        launcher->disconnect();
        launcher->kill();
        launcher->waitForFinished(1000);
    }
}

int QtDocumentOpener::pending() const
{
    int running = 0;
    for (const QProcess* launcher : launchers_->findChildren<QProcess*>())
        if (launcher->state() != QProcess::NotRunning)
            ++running;
    return running;
}

void QtDocumentOpener::openDocument(const QString& path, std::function<void()> notShown)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        if (!QDesktopServices::openUrl(url) && notShown)
            notShown();
        return;
    }
    auto* launcher = new QProcess(launchers_.get());
    // The launcher's own words go to standard error; and no pipe ties the viewer it starts to us.
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    launcher->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, notShown](int code, QProcess::ExitStatus status) {
                         launcher->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && notShown)
                             notShown();
                     });
    QObject::connect(launcher, &QProcess::errorOccurred, launcher, [launcher, notShown](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // a crash also ends in finished()
        launcher->deleteLater();
        if (notShown)
            notShown();
    });
    // Arguments without a shell: the name may hold spaces and shell characters.
    launcher->start(program, {url.toString(QUrl::FullyEncoded)});
}

} // namespace cs
