/*
 * Draws sheets of a book, or the calibration cross, on A4 pages in PNG files or a single PDF.
 * pageOptions() checks what both commands have in common; each command then wraps its drawing in a
 * DrawPage callback, so writePng() and writePdf() need to know nothing about books or crosses. The
 * callback gets a page number counted from 1. What has to last from one page to the next, the
 * first drawing failure in one command and the colour index in the other, lives in the command and
 * is captured by reference.
 */
#include "rendercommands.h"

#include "bookcommands.h"
#include "model/cp932.h"
#include "render/fontsubstitution.h"
#include "render/renderer.h"
#include "render/printcalibration.h"
#include "render/sheetpicture.h"
#include "render/subroutins.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>

#include <functional>

namespace cs::cli {
namespace {

// An A4 page at 1200 dpi is already over half a gigabyte of pixels.
constexpr int MaxDpi = 1200;
// Both bounds are themselves allowed, and the help texts repeat them as 10..1200.
constexpr int MinDpi = 10;

// These four are shared by both commands; the options that only one of them takes are written
// directly in its table entry.
const CliOption OutputOption{QStringLiteral("output"), QStringLiteral("o"), true};
const CliOption DpiOption{QStringLiteral("dpi"), QString(), true};
const CliOption SayuOption{QStringLiteral("sayu"), QString(), true};
const CliOption JyogeOption{QStringLiteral("jyoge"), QString(), true};

// pageOptions() turns Unknown away, so the commands can treat anything that is not Pdf as PNG.
enum class OutputKind { Png, Pdf, Unknown };

OutputKind outputKind(const QString& path)
{
    // Only the part after the last dot counts, in either case: "Sheet.PDF" is a PDF, while
    // "sheet.png.bak" is Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png"))
        return OutputKind::Png;
    if (suffix == QStringLiteral("pdf"))
        return OutputKind::Pdf;
    return OutputKind::Unknown;
}

// Filled in by pageOptions(), and complete only when that returns true; after a failure some
// members may still hold their defaults.
struct PageOptions {
    QString output;
    OutputKind kind = OutputKind::Unknown;
    int dpi = 600;
    PrintOffset offset;
};

// The options both commands share; false with the exit code set when something is wrong.
bool pageOptions(const Arguments& args, const QString& command, const Io& io, PageOptions& page, int& exitCode)
{
    // Set once for all the returns below; only the missing application changes it to BadInput. On
    // success it still says Usage, so callers may look at it only after false.
    exitCode = Usage;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        io.error(QStringLiteral("%1: drawing needs a graphical application instance").arg(command));
        exitCode = BadInput;
        return false;
    }
    if (!args.values.contains(QStringLiteral("output"))) {
        io.error(QStringLiteral("%1: the output file is missing (-o OUT.png or -o OUT.pdf)").arg(command));
        return false;
    }
    page.output = args.values.value(QStringLiteral("output"));
    page.kind = outputKind(page.output);
    if (page.kind == OutputKind::Unknown) {
        io.error(QStringLiteral("%1: the output file must end in .png or .pdf").arg(command));
        return false;
    }
    QString message;
    std::optional<TenthMm> sayu;
    std::optional<TenthMm> jyoge;
    // The three readers share one message. Evaluation stops at the first failure, so the text
    // names the option that caused it.
    if (!integerOption(args, QStringLiteral("dpi"), 600, MinDpi, MaxDpi, page.dpi, message)
        || !offsetOption(args, QStringLiteral("sayu"), sayu, message)
        || !offsetOption(args, QStringLiteral("jyoge"), jyoge, message)) {
        io.error(QStringLiteral("%1: %2").arg(command, message));
        return false;
    }
    // An offset that is not given becomes a default TenthMm. Unlike print, no stored calibration
    // is read here, so the result depends on the command line alone.
    page.offset = PrintOffset(sayu.value_or(TenthMm()), jyoge.value_or(TenthMm()));
    return true;
}

using DrawPage = std::function<void(QPainter&, int dpi, int page)>;

// A4 portrait at the resolution, white, its top-left pixel the canvas origin.
bool writePng(const QString& path, int dpi, const DrawPage& draw, int pageNumber, const Io& io)
{
    // Four bytes a pixel: at 600 dpi the page is about 4960 by 7016 pixels, or some 139 MB.
    QImage image(toDevicePx(A4Width, dpi).value(), toDevicePx(A4Height, dpi).value(), QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, and nothing could be painted on such an
    // image.
    if (image.isNull()) {
        io.error(QStringLiteral("%1: not enough memory for an A4 page at %2 dpi").arg(path).arg(dpi));
        return false;
    }
    // A new QImage holds undefined pixels, so without the fill whatever the drawing does not cover
    // would be garbage.
    image.fill(Qt::white);
    // Recorded in the file so that the picture keeps its A4 size when printed: 600 dpi is about
    // 23622 dots per metre. Qt also scales text sized in points by this value, so it is set before
    // the painter starts.
    image.setDotsPerMeterX(dotsPerMetre(dpi));
    image.setDotsPerMeterY(dotsPerMetre(dpi));
    {
        // The inner block ends the painter before the image is saved; a painter must not be active
        // on it by then.
        QPainter painter(&image);
        draw(painter, dpi, pageNumber);
    }
    // The format is named outright, so it does not depend on how the suffix is written.
    if (!image.save(path, "PNG")) {
        io.error(QStringLiteral("%1: the picture could not be written").arg(path));
        return false;
    }
    return true;
}

// One A4 page per drawing, printed with zero margins so the canvas origin is the page corner.
bool writePdf(const QString& path, int dpi, const DrawPage& draw, int pages, const Io& io)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("カードスクライバ"));
    writer.setTitle(QStringLiteral("カードスクライバ"));
    // Resolution and page layout have to be in place before begin(), which already starts the
    // first page with them.
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter painter;
    // The file is opened by begin() and not by the writer's constructor, so a path that cannot be
    // written shows up here.
    if (!painter.begin(&writer)) {
        io.error(QStringLiteral("%1: the PDF file could not be written").arg(path));
        return false;
    }
    // begin() has already supplied page 1, so a new page is asked for only from the second on;
    // otherwise the file would start with a blank page.
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        draw(painter, writer.resolution(), page);
    }
    // The end of the document is written here, so the file is complete only when end() has
    // succeeded.
    if (!painter.end()) {
        io.error(QStringLiteral("%1: the PDF file could not be written").arg(path));
        return false;
    }
    return true;
}

// OUT.png for one picture; OUT-1.png, OUT-2.png ... for several.
QString numberedPath(const QString& path, int page, int pages)
{
    // The number goes in front of the last suffix only: page 2 of 3 for "out/a.b.png" becomes
    // "out/a.b-2.png".
    if (pages == 1)
        return path;
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(page).arg(info.suffix()));
}

int render(const Arguments& args, const Io& io)
{
    const QString command = QStringLiteral("render");
    if (args.positional.size() != 1) {
        io.error(QStringLiteral("render: expected one sheet book; try 'cardscriber-cli render --help'"));
        return Usage;
    }
    QList<int> sheets;
    QString message;
    // The sheet choice and the page options are settled before the book is loaded, so wrong usage
    // is reported without touching the file.
    if (!sheetsOption(args, sheets, message)) {
        io.error(QStringLiteral("render: %1").arg(message));
        return Usage;
    }
    PageOptions page;
    int exitCode = Usage;
    if (!pageOptions(args, command, io, page, exitCode))
        return exitCode;
    SheetBook book;
    if (!loadBook(args.positional.first(), book, io))
        return BadInput;

    installJapaneseFontSubstitutes();
    // A book made on Windows finds its pictures beside itself.
    const QString bookFolder = QFileInfo(args.positional.first()).absolutePath();
    // The context keeps a pointer to this object, so it has to live as long as the drawing goes
    // on.
    Subroutins units;
    RenderContext context;
    context.units = &units;
    context.printOffset = page.offset;
    context.renderTarget = args.flags.count(QStringLiteral("preview")) ? RenderForPreview : RenderForPrinter;
    // The palette needs the graphical application that pageOptions() has made sure of.
    const QColor backColor = QGuiApplication::palette().color(QPalette::Button);
    // DrawPage returns nothing, so a drawing that fails leaves its reason here for the code after
    // the writing.
    QString failure;
    // Each page composes its own sheet's picture and lets it go once drawn.
    const DrawPage draw = [&](QPainter& painter, int dpi, int pageNumber) {
        // Pages count from 1 but the list from 0, while the book is indexed by the sheet number
        // itself. With "--sheets 1-5,8" page 6 reads sheets[5], which is 8, and draws
        // book.sheets[8].
        const int sheetNumber = sheets[pageNumber - 1];
        const Sheet& sheet = book.sheets[sheetNumber];
        SheetPicture picture = composeSheetPicture(sheet, bookFolder);
        // A problem with the picture is only reported; the sheet is drawn all the same and the
        // exit code does not change for it.
        if (!picture.message.isEmpty())
            io.error(QStringLiteral("%1: %2").arg(cp932::toDisplay(sheet.backgroundImageFile), picture.message));
        SheetSource source;
        source.book = &book;
        source.currentSheet = sheetNumber;
        // The editor lays a sheet out for its own type; any other stored type shows no key at all.
        source.keyNumberOffset = keyNumberOffsetFor(sheet.phoneType);
        source.sheetPicture = std::move(picture.image);
        // An empty text means the sheet was drawn. Only the first failure is kept, so a later page
        // cannot replace the message that is shown.
        const QString drawn = renderSheet(painter, dpi, backColor, source, context);
        if (!drawn.isEmpty() && failure.isEmpty())
            failure = QStringLiteral("%1: %2").arg(cp932::toDisplay(sheet.backgroundImageFile), drawn);
    };
    const int pages = static_cast<int>(sheets.size());
    bool written = true;
    // All the PDF pages are drawn within one call, so a drawing failure is seen only after it
    // returns. The PNG loop can stop sooner: it ends at the first page that fails to draw, once
    // that page's file has been written.
    if (page.kind == OutputKind::Pdf) {
        written = writePdf(page.output, page.dpi, draw, pages, io);
    } else {
        for (int n = 1; written && n <= pages && failure.isEmpty(); ++n)
            written = writePng(numberedPath(page.output, n, pages), page.dpi, draw, n, io);
    }
    // Looked at before written, because the writers have already reported their own errors while a
    // drawing failure has not been shown yet.
    if (!failure.isEmpty()) {
        io.error(failure);
        return BadInput;
    }
    return written ? Ok : BadInput;
}

int calibration(const Arguments& args, const Io& io)
{
    const QString command = QStringLiteral("calibration");
    if (!args.positional.isEmpty()) {
        io.error(QStringLiteral("calibration: takes no file argument; try 'cardscriber-cli calibration --help'"));
        return Usage;
    }
    PageOptions page;
    int exitCode = Usage;
    if (!pageOptions(args, command, io, page, exitCode))
        return exitCode;
    int count = 1;
    QString message;
    // The largest count is repeated in the help text below, so the two have to change together.
    if (!integerOption(args, QStringLiteral("count"), 1, 1, 99, count, message)) {
        io.error(QStringLiteral("calibration: %1").arg(message));
        return Usage;
    }
    Subroutins units;
    RenderContext context;
    context.units = &units;
    context.printOffset = page.offset;
    // Lives outside the callback so that the colour carries on from one cross to the next. The
    // pages must therefore be drawn once each and in order to give the sequence the help promises.
    int basePointColorIndex = 0;
    // The page number is left unnamed because a cross depends on the colour index and not on its
    // page.
    const DrawPage draw = [&](QPainter& painter, int dpi, int) {
        renderCalibrationMark(painter, dpi, context, basePointColorIndex);
    };
    if (page.kind == OutputKind::Pdf)
        return writePdf(page.output, page.dpi, draw, count, io) ? Ok : BadInput;
    // Stops at the first picture that cannot be written; the ones finished before it stay on the
    // disk.
    for (int n = 1; n <= count; ++n) {
        if (!writePng(numberedPath(page.output, n, count), page.dpi, draw, n, io))
            return BadInput;
    }
    return Ok;
}

} // namespace

void appendRenderCommands(std::vector<Subcommand>& table)
{
    // The long names here must match the strings that render() and pageOptions() look up. That the
    // output is required is not something the table can say; pageOptions() sees to it.
    table.push_back({QStringLiteral("render"), QStringLiteral("draw a sheet as printed, to PNG or PDF"),
                     QStringLiteral("Usage: cardscriber-cli render BOOK.tmr --sheet N|--sheets RANGE [--dpi 600] [--preview]\n"
                                    "                             [--sayu S] [--jyoge J] -o OUT.png|OUT.pdf\n"
                                    "\n"
                                    "Draws sheet N (1..40) of BOOK.tmr exactly as the printer would, with its\n"
                                    "background picture composed from the stored file and placement. A PNG is an\n"
                                    "A4 portrait page at the resolution whose top-left pixel is the page corner;\n"
                                    "a PDF is one A4 page printed with zero margins. A missing or unreadable\n"
                                    "picture is reported and the sheet is drawn on the blank picture.\n"
                                    "With --sheets RANGE (e.g. 1-5,8) a PDF has a page per sheet in the order\n"
                                    "given, and PNG pictures are written as OUT-1.png, OUT-2.png ...\n"
                                    "\n"
                                    "Options:\n"
                                    "  --sheet N          the sheet to draw\n"
                                    "  --sheets RANGE     the sheets to draw, e.g. 1-40 (instead of --sheet)\n"
                                    "  --dpi D            resolution in dots per inch (10..1200, default 600)\n"
                                    "  --preview          draw the telephone outline as the print preview does\n"
                                    "  --sayu S           horizontal calibration in 0.1 mm, positive to the right\n"
                                    "  --jyoge J          vertical calibration in 0.1 mm, positive upward\n"
                                    "  -o, --output FILE  OUT.png or OUT.pdf (required)\n"),
                     {OutputOption, DpiOption, SayuOption, JyogeOption, {QStringLiteral("sheet"), QString(), true},
                      {QStringLiteral("sheets"), QString(), true},
                      {QStringLiteral("preview"), QString(), false}},
                     render});
    // Since --sheet, --sheets and --preview are not listed, the parser refuses them for this
    // command as unknown, just as it refuses --count for render.
    table.push_back({QStringLiteral("calibration"), QStringLiteral("draw the calibration cross, to PNG or PDF"),
                     QStringLiteral("Usage: cardscriber-cli calibration [--dpi 600] [--sayu S] [--jyoge J]\n"
                                    "                                  [--count N] -o OUT.png|OUT.pdf\n"
                                    "\n"
                                    "Draws the reference cross alone on A4, as the calibration print does. With\n"
                                    "--count N the crosses come out blue, lime green, red, blue ...: N pages of a\n"
                                    "PDF, or N pictures OUT-1.png .. OUT-N.png.\n"
                                    "\n"
                                    "Options:\n"
                                    "  --dpi D            resolution in dots per inch (10..1200, default 600)\n"
                                    "  --sayu S           horizontal calibration in 0.1 mm, positive to the right\n"
                                    "  --jyoge J          vertical calibration in 0.1 mm, positive upward\n"
                                    "  --count N          number of pages or pictures (1..99, default 1)\n"
                                    "  -o, --output FILE  OUT.png or OUT.pdf (required)\n"),
                     {OutputOption, DpiOption, SayuOption, JyogeOption, {QStringLiteral("count"), QString(), true}},
                     calibration});
}

} // namespace cs::cli
