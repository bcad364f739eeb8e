/*
 * Both ends of a small line protocol over a local socket. The starting process asks for the title
 * and, if it matches, sends the raise request on the same connection. InstanceServer answers line
 * by line from the running process's event loop, while the client side blocks, with each wait
 * limited by WaitMs.
 */
#include "singleinstance.h"

#include "desktop/qtprompts.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <unistd.h>

namespace cs {
namespace {

constexpr int WaitMs = 1000;
// The newline is part of the request: answer() compares whole lines as read, untrimmed.
const QByteArray TitleQuestion = "title?\n";
const QByteArray RaiseRequest = "raise\n";

// The limit applies to each wait, not to the whole line; a timeout or a closed connection gives an
// empty array.
QByteArray readLine(QLocalSocket& socket)
{
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(WaitMs))
            return {};
    return socket.readLine().trimmed();
}

} // namespace

QString instanceSocketName()
{
    // The user id keeps users apart: id 1000 gives "cardscriber-1000".
    return QStringLiteral("cardscriber-%1").arg(getuid());
}

bool raiseRunningInstance(const QString& socketName)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(TitleQuestion);
    socket.flush();
    const QString title = QString::fromUtf8(readLine(socket));
    if (title != ApplicationTitle)
        return false;
    socket.write(RaiseRequest);
    socket.flush();
    socket.waitForBytesWritten(WaitMs);
    // The reply is not examined, so a missing confirmation still counts as raised.
    readLine(socket);  // the running instance confirms once it has come forward
    return true;
}

bool instanceRunning(const QString& socketName)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    // Connecting is enough and no title is asked, so this can be true where raiseRunningInstance
    // returns false.
    return socket.waitForConnected(WaitMs);
}

InstanceServer::InstanceServer(QWidget* window, const QString& socketName, std::function<QString()> title)
    : QObject(window), window_(window), server_(new QLocalServer(this)), title_(std::move(title))
{
    // Has to precede listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName)) {
        // A socket left behind by an instance that ended abnormally; nobody answered on it, or
        // we would not be starting.
        QLocalSocket probe;
        probe.connectToServer(socketName);
        // If something does answer, the name stays with it and isListening() remains false.
        if (!probe.waitForConnected(WaitMs)) {
            QLocalServer::removeServer(socketName);
            server_->listen(socketName);
        }
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::answer);
}

bool InstanceServer::isListening() const
{
    return server_->isListening();
}

void InstanceServer::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Two requests arriving together are both handled here; an incomplete line stays
            // buffered until more data comes.
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line == TitleQuestion) {
                    socket->write((title_ ? title_() : window_->windowTitle()).toUtf8() + '\n');
                } else if (line == RaiseRequest) {
                    // Only the minimized bit is cleared, so a maximized window comes back
                    // maximized.
                    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
                    window_->show();
                    window_->raise();
                    window_->activateWindow();
                    socket->write("ok\n");
                }
                socket->flush();
            }
        });
    }
}

} // namespace cs
