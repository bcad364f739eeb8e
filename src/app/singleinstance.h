// One running editor per user: a new process asks the running one, over a per-user local
// socket, for its main window's title, and only when that title is exactly the application
// title does it bring that window forward and end.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QWidget;

namespace cs {

QString instanceSocketName();

// In the new process: true when a running instance was found and brought forward.
bool raiseRunningInstance(const QString& socketName = instanceSocketName());

// Whether any instance answers on the socket, whatever its window shows.
bool instanceRunning(const QString& socketName = instanceSocketName());

// In the running process: answers the questions of new processes about `window`. The title it
// gives is `title`'s where one is given (the main window's caption without the mark of unsaved
// changes, which is no part of what identifies it), otherwise the window's own.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    InstanceServer(QWidget* window, const QString& socketName = instanceSocketName(),
                   std::function<QString()> title = {});
    bool isListening() const;

private:
    void answer();

    QWidget* window_;
    QLocalServer* server_;
    std::function<QString()> title_;
};

} // namespace cs
