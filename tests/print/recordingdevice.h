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
        page = QImage(qRound(210.0 / 25.4 * dpi_), qRound(297.0 / 25.4 * dpi_), QImage::Format_RGB32);
        page.fill(Qt::white);
        return &page;
    }
    bool endJob(QString* error) override
    {
        if (whileOpen)
            whileOpen();
        open = false;
        if (!endError.isEmpty()) {
            *error = endError;
            return false;
        }
        jobs << page;
        return true;
    }
    void abortJob() override
    {
        open = false;
        ++aborted;
    }
    void setJobCopies(int copies) override { copiesPerJob = copies; }

    QString beginError;  // set to refuse at the start
    QString endError;    // set to refuse when handed over
    std::function<void()> whileOpen;  // runs as each drawn job is handed over
    QList<QImage> jobs;  // the pages handed over, in order
    QStringList titles;
    int begun = 0;
    int aborted = 0;
    int copiesPerJob = 0;
    bool open = false;
    QImage page;

private:
    int dpi_;
};

} // namespace printtest
