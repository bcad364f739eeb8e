// A scripted progress window and choice of sheets: it records each step a job reports and cancels
// at the step the test chose, and answers the choice of sheets as the test chose.
#pragma once

#include "desktop/jobdialogs.h"

#include <QList>
#include <QStringList>

namespace cs::test {

class ScriptedJobDialogs : public JobDialogs {
public:
    int cancelAt = -1;  // the step at which the user presses cancel; -1: never
    std::optional<QList<int>> sheets;  // nothing: the choice is cancelled
    QList<int> steps;  // `done` of each step reported
    QStringList texts;  // what each step said it is working on
    int windows = 0;
    int stepsAnnounced = 0;
    int choices = 0;
    int currentSheetShown = 0;

    std::unique_ptr<JobProgress> startProgress(const QString&, int total) override
    {
        ++windows;
        stepsAnnounced = total;
        return std::make_unique<Progress>(*this);
    }
    std::optional<QList<int>> chooseSheets(const QString&, int currentSheet) override
    {
        ++choices;
        currentSheetShown = currentSheet;
        return sheets;
    }

private:
    class Progress : public JobProgress {
    public:
        explicit Progress(ScriptedJobDialogs& owner) : owner_(owner) {}
        bool advance(int done, const QString& what) override
        {
            owner_.steps << done;
            owner_.texts << what;
            return done != owner_.cancelAt;
        }

    private:
        ScriptedJobDialogs& owner_;
    };
};

} // namespace cs::test
