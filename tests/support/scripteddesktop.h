// A scripted stand-in for every message box, dialog and desktop service. A test lists the calls it
// expects with their answers; any other call is recorded as a failure and answered with Cancel.
// Check at the end with VERIFY_DESKTOP(desktop).
#pragma once

#include "desktop/dialogs.h"
#include "desktop/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace cs::test {

class ScriptedDesktop : public Prompts, public FileDialogs, public ChoiceDialogs, public BusyPointer, public DocumentOpener {
public:
    enum class Kind {
        ConfirmOkCancel, ConfirmYesNo, ConfirmYesNoCancel, WarningOkCancel, Warning, Error, Information, Plain, ApplicationError,
        OpenFile, SaveFile, OpenPicture, ChooseColor, ChooseFont, OpenDocument
    };
    static QString kindName(Kind kind);

    struct Step {
        Kind kind;
        QString text;  // expected message text or start path; an empty text matches any
        Answer answer = Answer::Ok;
        std::optional<QString> path;
        std::optional<Color> color;
        std::optional<FontChoice> font;
    };

    struct Call {
        Kind kind;
        QString text;
    };

    // Scripting, in the order the calls will come.
    ScriptedDesktop& expect(Kind kind, const QString& text = {}, Answer answer = Answer::Ok);
    ScriptedDesktop& expectFile(Kind kind, std::optional<QString> chosen, const QString& startPath = {});
    ScriptedDesktop& expectColor(std::optional<Color> chosen);
    ScriptedDesktop& expectFont(std::optional<FontChoice> chosen);

    // All scripted steps used and nothing unexpected asked.
    bool finished() const { return steps_.empty() && failures.isEmpty(); }
    QString report() const;
    Desktop desktop();

    QList<Call> calls;
    QStringList failures;
    int busyCalls = 0;   // times the busy pointer was shown
    int busyDepth = 0;   // shown and not yet restored
    FontChoice lastFontInitial;
    Color lastColorInitial = 0;
    FileFilter lastFilter;
    QString lastSuffix;

    // Prompts
    Answer confirmOkCancel(const QString& text) override { return answer(Kind::ConfirmOkCancel, text, Answer::Cancel); }
    Answer confirmYesNo(const QString& text) override { return answer(Kind::ConfirmYesNo, text, Answer::No); }
    Answer confirmYesNoCancel(const QString& text) override
    {
        return answer(Kind::ConfirmYesNoCancel, text, Answer::Cancel);
    }
    Answer warningOkCancel(const QString& text) override { return answer(Kind::WarningOkCancel, text, Answer::Cancel); }
    void warning(const QString& text) override { answer(Kind::Warning, text, Answer::Ok); }
    void error(const QString& text) override { answer(Kind::Error, text, Answer::Ok); }
    void information(const QString& text) override { answer(Kind::Information, text, Answer::Ok); }
    void plain(const QString& text) override { answer(Kind::Plain, text, Answer::Ok); }
    void applicationError(const QString& text) override { answer(Kind::ApplicationError, text, Answer::Ok); }

    // FileDialogs
    std::optional<QString> openFile(const QString& startPath, const FileFilter& filter, const QString& suffix) override;
    std::optional<QString> saveFile(const QString& startPath, const FileFilter& filter, const QString& suffix) override;
    std::optional<QString> openPicture(const QString& startPath) override;

    // ChoiceDialogs
    std::optional<Color> chooseColor(Color initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;

    // BusyPointer
    void showBusy() override;
    void showNormal() override;

    // DocumentOpener: a step answered Cancel is a desktop that cannot show the document.
    void openDocument(const QString& path, std::function<void()> notShown) override;

private:
    // The next step when it is of this kind and its text matches; otherwise records a failure.
    std::optional<Step> take(Kind kind, const QString& text);
    Answer answer(Kind kind, const QString& text, Answer fallback);

    std::deque<Step> steps_;
};

} // namespace cs::test

#define VERIFY_DESKTOP(d) QVERIFY2((d).finished(), qPrintable((d).report()))
