// The standard dialogs and desktop services as real Qt ones, and QtDesktop, which owns one of
// each and hands them out as the Desktop that main passes to the main window.
#pragma once

#include "dialogs.h"
#include "qtdocumentopener.h"
#include "qtjobdialogs.h"
#include "qtprompts.h"

class QWidget;

namespace cs {

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const QString& startPath, const FileFilter& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> saveFile(const QString& startPath, const FileFilter& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> openPicture(const QString& startPath) override;

    // "示名条片ﾌｧｲﾙ (*.tmr)": the form QFileDialog expects.
    static QString nameFilter(const FileFilter& filter);
    static QStringList pictureFilters();
};

class QtChoiceDialogs : public ChoiceDialogs {
public:
    std::optional<Color> chooseColor(Color initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
};

class QtBusyPointer : public BusyPointer {
public:
    void showBusy() override;
    void showNormal() override;
};

class QtDesktop {
public:
    Desktop desktop() { return Desktop{&prompts, &files, &choices, &busy, &opener, nullptr, &jobs}; }

    QtPrompts prompts;
    QtFileDialogs files;
    QtChoiceDialogs choices;
    QtBusyPointer busy;
    QtDocumentOpener opener;
    QtJobDialogs jobs;
};

} // namespace cs
