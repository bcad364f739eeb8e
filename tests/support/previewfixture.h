// The preview window on a page source of the test's choosing, with a print dialog that answers as
// the test says and a printer that keeps each job's pages as pictures.
#pragma once

#include "desktop/printdialogs.h"
#include "print/previewwindow.h"
#include "render/sheetpicture.h"
#include "scripteddesktop.h"
#include "testfiles.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

namespace previewtest {

using namespace cs;

class FixedPage : public PreviewPageSource {
public:
    explicit FixedPage(PrinterPage page) : page_(page) {}
    PrinterPage preparePage() override
    {
        ++prepared;
        return page_;
    }
    int prepared = 0;

private:
    PrinterPage page_;
};

// A printer that keeps each job's page as a picture.
class RecordingDevice : public PrintDevice {
public:
    int verticalDpi() const override { return 100; }
    QPaintDevice* beginJob(const QString& title, QString*) override
    {
        titles << title;
        page = QImage(QSize(827, 1169), QImage::Format_RGB32);  // A4 at 100 dpi
        page.fill(Qt::white);
        return &page;
    }
    bool newPage(QString*) override
    {
        // The painter stays on `page`: the page drawn is kept as a copy and `page` cleared.
        drawn << page.copy();
        page.fill(Qt::white);
        return true;
    }
    bool endJob(QString* error) override
    {
        if (refuse) {
            *error = QStringLiteral("refused by the queue");
            return false;
        }
        pagesPerJob << int(drawn.size()) + 1;
        pages << drawn << page;
        drawn.clear();
        return true;
    }
    void abortJob() override { ++aborted; }
    void setJobCopies(int copies) override { jobCopies << copies; }

    QImage page;
    QList<QImage> drawn;  // the earlier pages of the job under way
    QList<QImage> pages;
    QList<int> pagesPerJob;
    QStringList titles;
    QList<int> jobCopies;
    int aborted = 0;
    bool refuse = false;
};

class ScriptedPrintDialogs : public PrintDialogs {
public:
    bool hasPrinter() override { return printerExists; }
    std::optional<PrintChoice> choosePrinter(int copies, const PageRange& pages) override
    {
        presetCopies << copies;
        presetPages << pages;
        if (!accept)
            return std::nullopt;
        PrintChoice choice{&device, chosenCopies};
        choice.fromPage = chosenFrom;
        choice.toPage = chosenTo;
        return choice;
    }
    bool printerExists = true;
    bool accept = true;
    int chosenCopies = 1;
    QList<int> presetCopies;
    QList<PageRange> presetPages;
    int chosenFrom = 0;  // 0: the preset page
    int chosenTo = 0;
    RecordingDevice device;
};

// 192 dpi makes the preview's scale at 96 dpi a power of two, so halves come out exact.
const PrinterPage Page192{QSize(1589, 2245), QPoint(5, 7), QSize(1579, 2231), 192};

struct Fixture {
    explicit Fixture(std::optional<PrinterPage> page = Page192, const QByteArray& ini = {})
    {
        workDir = dir.path() + QLatin1Char('/');
        if (!ini.isNull())
            test::writeFile(workDir + QStringLiteral("Cardscriber.ini"), ini);
        resetBook(book, state);
        PreviewSetup setup;
        setup.desktop = desktop.desktop();
        setup.desktop.printDialogs = &dialogs;
        if (page) {
            auto fixed = std::make_unique<FixedPage>(*page);
            pageSource = fixed.get();
            setup.page = std::move(fixed);
        }
        setup.sheet = [this] {
            SheetSource source;
            source.book = &book;
            source.currentSheet = state.currentSheet;
            source.keyNumberOffset = keyNumberOffsetFor(book.sheets[state.currentSheet].phoneType);
            // As the sheet view shows it: a missing picture file gives the blank picture.
            const QImage picture = composeSheetPicture(book.sheets[state.currentSheet]).image;
            source.sheetPicture = picture.isNull() ? blankSheetPicture() : picture;
            return source;
        };
        setup.calibrations = &calibrations;
        setup.workDir = workDir;
        setup.lockPath = workDir + QStringLiteral("QjoyvBeod7.lock");
        preview = std::make_unique<TfrmPreview>(std::move(setup));
    }

    TfrmPreview& show()
    {
        preview->show();
        preview->activateWindow();
        if (!QTest::qWaitForWindowActive(preview.get()))
            qWarning("the preview did not become active");
        return *preview;
    }

    QToolButton* zoomIn() const { return preview->findChild<QToolButton*>(QStringLiteral("SpeedButton1")); }
    QToolButton* zoomOut() const { return preview->findChild<QToolButton*>(QStringLiteral("SpeedButton2")); }
    QString label() const { return preview->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
    QWidget* paper() const { return preview->findChild<QWidget*>(QStringLiteral("Panel2")); }
    QWidget* paintBox() const { return preview->findChild<QWidget*>(QStringLiteral("PaintBox1")); }
    QPushButton* button(const char* name) const { return preview->findChild<QPushButton*>(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString workDir;
    SheetBook book;
    DocumentState state;
    PrintCalibrations calibrations;
    test::ScriptedDesktop desktop;
    ScriptedPrintDialogs dialogs;
    FixedPage* pageSource = nullptr;
    std::unique_ptr<TfrmPreview> preview;
};

// Pixels of the paint box's area that differ from the paper panel's colour.
inline int inkPixels(const QImage& image, const QColor& paper)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != paper.rgb())
                ++ink;
    return ink;
}

} // namespace previewtest
