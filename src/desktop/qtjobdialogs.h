// The progress window as Qt's QProgressDialog, and the choice of sheets as a small dialog.
#pragma once

#include "jobdialogs.h"

namespace cs {

class QtJobDialogs : public JobDialogs {
public:
    std::unique_ptr<JobProgress> startProgress(const QString& title, int steps) override;
    std::optional<QList<int>> chooseSheets(const QString& title, int currentSheet) override;
};

} // namespace cs
