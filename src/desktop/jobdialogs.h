// The windows of a job over many sheets: the progress window of a long job and the choice of the
// sheets to write, behind an interface so that a job and its cancel button run in a headless test.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace cs {

class JobProgress {
public:
    virtual ~JobProgress() = default;
    // `done` of the job's steps are finished and `what` is being worked on next; false once the
    // user has cancelled. Lets the window repaint and take the cancel button's click.
    virtual bool advance(int done, const QString& what) = 0;
};

class JobDialogs {
public:
    virtual ~JobDialogs() = default;
    // The progress window of a job of `steps` steps; it shows itself only once the job has taken
    // about a second, and closes when the returned object goes.
    virtual std::unique_ptr<JobProgress> startProgress(const QString& title, int steps) = 0;
    // The current sheet or a typed range of sheets ("1-5,8"); nothing when the user cancelled.
    virtual std::optional<QList<int>> chooseSheets(const QString& title, int currentSheet) = 0;
};

} // namespace cs
