/*
 * Holds a queue of scripted steps and plays them back to the code under test. The expect functions
 * append steps, each dialog call goes through take(), which logs it and compares it with the front
 * of the queue, and report() turns what went wrong or was left over into text. The busy pointer
 * stays outside the queue and only moves two counters.
 */
#include "scripteddesktop.h"

namespace cs::test {

QString ScriptedDesktop::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ConfirmOkCancel: return QStringLiteral("confirmOkCancel");
    case Kind::ConfirmYesNo: return QStringLiteral("confirmYesNo");
    case Kind::ConfirmYesNoCancel: return QStringLiteral("confirmYesNoCancel");
    case Kind::WarningOkCancel: return QStringLiteral("warningOkCancel");
    case Kind::Warning: return QStringLiteral("warning");
    case Kind::Error: return QStringLiteral("error");
    case Kind::Information: return QStringLiteral("information");
    case Kind::Plain: return QStringLiteral("plain");
    case Kind::ApplicationError: return QStringLiteral("applicationError");
    case Kind::OpenFile: return QStringLiteral("openFile");
    case Kind::SaveFile: return QStringLiteral("saveFile");
    case Kind::OpenPicture: return QStringLiteral("openPicture");
    case Kind::ChooseColor: return QStringLiteral("chooseColor");
    case Kind::ChooseFont: return QStringLiteral("chooseFont");
    case Kind::OpenDocument: return QStringLiteral("openDocument");
    }
    return {};
}

ScriptedDesktop& ScriptedDesktop::expect(Kind kind, const QString& text, Answer answer)
{
    steps_.push_back(Step{kind, text, answer, {}, {}, {}});
    return *this;
}

// An empty choice plays a cancelled dialog. The start path is stored as the step's text, so take()
// compares it like a message.
ScriptedDesktop& ScriptedDesktop::expectFile(Kind kind, std::optional<QString> chosen, const QString& startPath)
{
    Step step{kind, startPath, Answer::Ok, {}, {}, {}};
    step.path = chosen;
    steps_.push_back(step);
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectColor(std::optional<Color> chosen)
{
    // The text stays empty because chooseColor() has none to compare; the initial colour is kept
    // in lastColorInitial instead.
    Step step{Kind::ChooseColor, {}, Answer::Ok, {}, {}, {}};
    step.color = chosen;
    steps_.push_back(step);
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectFont(std::optional<FontChoice> chosen)
{
    Step step{Kind::ChooseFont, {}, Answer::Ok, {}, {}, {}};
    step.font = chosen;
    steps_.push_back(step);
    return *this;
}

QString ScriptedDesktop::report() const
{
    QStringList lines = failures;
    for (const Step& s : steps_)
        lines << QStringLiteral("expected but not asked: %1 \"%2\"").arg(kindName(s.kind), s.text);
    QStringList asked;
    for (const Call& c : calls)
        asked << QStringLiteral("%1 \"%2\"").arg(kindName(c.kind), c.text);
    lines << QStringLiteral("calls made: %1").arg(asked.join(QStringLiteral(", ")));
    return lines.join(u'\n');
}

// One object serves all five interfaces, so it must outlive whatever uses the returned Desktop.
Desktop ScriptedDesktop::desktop()
{
    return Desktop{this, this, this, this, this};
}

std::optional<ScriptedDesktop::Step> ScriptedDesktop::take(Kind kind, const QString& text)
{
    // Logged before any check, so that report() also lists the calls that did not match.
    calls.append(Call{kind, text});
    if (steps_.empty()) {
        failures << QStringLiteral("unexpected %1 \"%2\"").arg(kindName(kind), text);
        return std::nullopt;
    }
    const Step step = steps_.front();
    // A mismatch leaves the step at the front. With Warning then OpenFile scripted, a stray Error
    // fails but the Warning after it still matches; an OpenFile asked too early fails, and both
    // steps remain.
    if (step.kind != kind || (!step.text.isEmpty() && step.text != text)) {
        failures << QStringLiteral("asked %1 \"%2\" where %3 \"%4\" was expected")
                        .arg(kindName(kind), text, kindName(step.kind), step.text);
        return std::nullopt;
    }
    steps_.pop_front();
    return step;
}

Answer ScriptedDesktop::answer(Kind kind, const QString& text, Answer fallback)
{
    const auto step = take(kind, text);
    return step ? step->answer : fallback;
}

std::optional<QString> ScriptedDesktop::openFile(const QString& startPath, const FileFilter& filter, const QString& suffix)
{
    // Kept before matching, so a test can inspect them even after an unexpected call. An empty
    // result means either a scripted cancel or a mismatch; only the failures list tells them
    // apart.
    lastFilter = filter;
    lastSuffix = suffix;
    const auto step = take(Kind::OpenFile, startPath);
    return step ? step->path : std::nullopt;
}

std::optional<QString> ScriptedDesktop::saveFile(const QString& startPath, const FileFilter& filter, const QString& suffix)
{
    lastFilter = filter;
    lastSuffix = suffix;
    const auto step = take(Kind::SaveFile, startPath);
    return step ? step->path : std::nullopt;
}

std::optional<QString> ScriptedDesktop::openPicture(const QString& startPath)
{
    const auto step = take(Kind::OpenPicture, startPath);
    return step ? step->path : std::nullopt;
}

std::optional<Color> ScriptedDesktop::chooseColor(Color initial)
{
    lastColorInitial = initial;
    const auto step = take(Kind::ChooseColor, QString());
    return step ? step->color : std::nullopt;
}

std::optional<FontChoice> ScriptedDesktop::chooseFont(const FontChoice& initial)
{
    lastFontInitial = initial;
    const auto step = take(Kind::ChooseFont, QString());
    return step ? step->font : std::nullopt;
}

void ScriptedDesktop::showBusy()
{
    ++busyCalls;
    ++busyDepth;
}

// Goes below zero when the pointer is restored more often than it was shown.
void ScriptedDesktop::showNormal()
{
    --busyDepth;
}

void ScriptedDesktop::openDocument(const QString& path, std::function<void()> notShown)
{
    const auto step = take(Kind::OpenDocument, path);
    // The callback runs before this function returns. An unexpected call yields no step, so it
    // records a failure without calling back; an empty callback is skipped because invoking it
    // would throw.
    if (step && step->answer == Answer::Cancel && notShown)
        notShown();
}

} // namespace cs::test
