// Opening a document in the desktop's application for it, so that a desktop without one is heard:
// Qt's own call says only whether the launcher started, and a launcher that finds no application
// ends without a window the user could see.
#pragma once

#include "dialogs.h"

#include <QObject>
#include <memory>

namespace cs {

class QtDocumentOpener : public DocumentOpener {
public:
    QtDocumentOpener();
    ~QtDocumentOpener() override;
    QtDocumentOpener(const QtDocumentOpener&) = delete;
    QtDocumentOpener& operator=(const QtDocumentOpener&) = delete;

    // xdg-open, which hands the file to the desktop's own launcher; its exit status tells whether
    // an application took the file. Without it, Qt's own call.
    void openDocument(const QString& path, std::function<void()> notShown) override;
    // Launchers that have not answered yet.
    int pending() const;

private:
    std::unique_ptr<QObject> launchers_;  // owns the launchers still running
};

} // namespace cs
