// A print device that keeps each job as a picture, for tests of the jobs without a print service.
#pragma once

#include "desktop/printdevice.h"

#include <QImage>
#include <QList>
#include <cmath>
#include <functional>

namespace printtest {

class RecordingDevice : public cs::PrintDevice {
public:
    explicit RecordingDevice(int dpi = 96) : dpi_(dpi) {}

    int verticalDpi() const override { return dpi_; }
    QPaintDevice* beginJob(const QString& title, QString* error) override
    {
        ++begun;
        titles << title;
        if (!beginError.isEmpty()) {
            *error = beginError;
            return nullptr;
        }
        open = true;
        drawn.clear();
        page = blankPage();
        return &page;
    }
    bool newPage(QString* error) override
    {
        if (!pageError.isEmpty()) {
            *error = pageError;
            return false;
        }
        // The painter stays on `page`: the page drawn is kept as a copy and `page` cleared.
        drawn << page.copy();
        page.fill(Qt::white);
        return true;
    }
    bool endJob(QString* error) override
    {
        if (whileOpen)
            whileOpen();
        open = false;
        const QList<QImage> jobPages = drawn + QList<QImage>{page};
        drawn.clear();
        if (!endError.isEmpty()) {
            *error = endError;
            return false;
        }
        jobs << page;
        pagesOfJobs << jobPages;
        return true;
    }
    void abortJob() override
    {
        open = false;
        drawn.clear();
        ++aborted;
    }
    void setJobCopies(int copies) override { copiesPerJob = copies; }

    QString beginError;  // set to refuse at the start
    QString endError;    // set to refuse when handed over
    std::function<void()> whileOpen;  // runs as each drawn job is handed over
    QString pageError;   // set to refuse a second page
    QList<QImage> jobs;  // the last page of each job handed over, in order
    QList<QList<QImage>> pagesOfJobs;  // every page of each job handed over
    QList<QImage> drawn;  // the earlier pages of the job under way
    QStringList titles;
    int begun = 0;
    int aborted = 0;
    int copiesPerJob = 0;
    bool open = false;
    QImage page;

private:
    QImage blankPage() const
    {
        QImage blank(qRound(210.0 / 25.4 * dpi_), qRound(297.0 / 25.4 * dpi_), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }

    int dpi_;
};

} // namespace printtest
