/*
 * Prints sheets of a book, or calibration crosses, on a print queue without asking the user
 * anything. print() settles the arguments first, then loads the book, then opens the device, and
 * only then reads the calibration, because that is kept by queue name. Sheets reach the job
 * through a callback that builds each one on request, so the book has to outlive the printing.
 * Accepted jobs are named on the output stream and problems go to the error stream, so a script
 * can read the job names alone.
 */
#include "printcommands.h"

#include "bookcommands.h"
#include "model/cp932.h"
#include "print/cupsdevice.h"
#include "print/keyfitquestion.h"
#include "print/printjobs.h"
#include "render/fontsubstitution.h"
#include "render/sheetpicture.h"
#include "render/printcalibration.h"

#include <QDir>
#include <optional>
#include <QFileInfo>
#include <QGuiApplication>

namespace cs::cli {
namespace {

// One print job is made per copy, so this also limits the jobs of one run. The help text repeats
// the number and has to change with it.
constexpr int MaxCopies = 99;

// Writes one line per queue with tabs between the fields, the name first. Fields that do not apply
// are left out rather than left empty, so only the name has a fixed place: a closed queue that is
// not the default has "not accepting jobs" second. With no queues at all nothing is written and
// the result is Ok.
int listPrinters(const Io& io)
{
    QList<PrintQueue> queues;
    QString error;
    if (!listPrintQueues(queues, &error)) {
        io.error(QStringLiteral("print: %1").arg(error));
        return PrintFailed;
    }
    for (const PrintQueue& q : queues) {
        QString line = q.name;
        if (q.isDefault)
            line += QStringLiteral("\tdefault");
        if (!q.acceptingJobs)
            line += QStringLiteral("\tnot accepting jobs");
        // A description that only repeats the name would add nothing, so it is dropped.
        if (!q.description.isEmpty() && q.description != q.name)
            line += QStringLiteral("\t") + q.description;
        io.print(line + QLatin1Char('\n'));
    }
    return Ok;
}

// An offset given on the command line, checked before anything is printed.
bool offsetOption(const Arguments& args, const Io& io, const QString& name, std::optional<TenthMm>& value)
{
    QString message;
    // The overload called here belongs to the enclosing namespace, where this function's own name
    // hides it from ordinary lookup. It is found through the namespace of its Arguments parameter.
    if (!offsetOption(args, name, value, message)) {
        io.error(QStringLiteral("print: %1").arg(message));
        return false;
    }
    return true;
}

int print(const Arguments& args, const Io& io)
{
    // Handled before the other checks, because listing needs neither a book nor a sheet choice.
    if (args.flags.count(QStringLiteral("list-printers"))) {
        if (!args.positional.isEmpty() || args.has(QStringLiteral("sheet")) || args.has(QStringLiteral("sheets"))
            || args.has(QStringLiteral("calibration"))) {
            io.error(QStringLiteral("print: --list-printers takes nothing else"));
            return Usage;
        }
        return listPrinters(io);
    }
    const bool calibration = args.flags.count(QStringLiteral("calibration")) > 0;
    // The conditional binds more loosely than ||, so it picks between two whole tests: with
    // --calibration a file, --sheet or --sheets is a mistake; without it there must be exactly one
    // file.
    if (calibration ? !args.positional.isEmpty() || args.has(QStringLiteral("sheet")) || args.has(QStringLiteral("sheets"))
                    : args.positional.size() != 1) {
        io.error(calibration ? QStringLiteral("print: --calibration takes no book and no sheet")
                             : QStringLiteral("print: expected one sheet book; try 'cardscriber-cli print --help'"));
        return Usage;
    }
    // An empty name would quietly print on the default queue, which the user did not name.
    if (args.values.contains(QStringLiteral("printer")) && args.values.value(QStringLiteral("printer")).trimmed().isEmpty()) {
        io.error(QStringLiteral("print: --printer のプリンタ名が空です（既定のプリンタへは --printer なしで印刷します）"));
        return Usage;
    }
    QString message;
    QList<int> sheets;
    int copies = 1;
    // The first half is skipped for the calibration cross, which leaves sheets empty. Evaluation
    // stops at the first failure, so message belongs to the option that caused it.
    if ((!calibration && !sheetsOption(args, sheets, message))
        || !integerOption(args, QStringLiteral("copies"), 1, 1, MaxCopies, copies, message)) {
        io.error(QStringLiteral("print: %1").arg(message));
        return Usage;
    }
    // These stay empty when the option is absent, so that an explicit "--sayu 0" can still replace
    // a stored offset.
    std::optional<TenthMm> sayu;
    std::optional<TenthMm> jyoge;
    if (!offsetOption(args, io, QStringLiteral("sayu"), sayu) || !offsetOption(args, io, QStringLiteral("jyoge"), jyoge))
        return Usage;
    // The cast yields null both without an application object and with a plain QCoreApplication,
    // neither of which can supply fonts for drawing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        io.error(QStringLiteral("print: drawing needs a graphical application instance"));
        return BadInput;
    }

    // Declared outside the branch that loads it, because the job's callback keeps a reference to
    // it and is used further down, when the sheets are printed.
    SheetBook book;
    SheetJob job;
    job.sheets = sheets;
    if (!calibration) {
        if (!loadBook(args.positional.first(), book, io))
            return BadInput;
        installJapaneseFontSubstitutes();
        // A book made on Windows finds its pictures beside itself.
        const QString bookFolder = QFileInfo(args.positional.first()).absolutePath();
        // The folder is captured by value because it goes out of scope with this block, before the
        // callback is used. The book and the streams outlive the job and are captured by
        // reference.
        job.source = [&book, bookFolder, &io](int sheet) {
            QString problem;
            SheetSource source = printedSheet(book, sheet, bookFolder, &problem);
            // The program prints such a sheet on the blank picture after telling the user; so does this.
            if (!problem.isEmpty())
                io.error(QStringLiteral("%1: %2").arg(cp932::toDisplay(book.sheets[sheet].backgroundImageFile), problem));
            return source;
        };
    }

    // Without --printer the lookup gives an empty name, which means the default queue. The device
    // is opened only after the arguments and the book have passed, so a mistake in those does not
    // touch the printer.
    CupsDevice device(args.values.value(QStringLiteral("printer")));
    QString error;
    if (!device.open(&error)) {
        io.error(QStringLiteral("print: %1").arg(error));
        return PrintFailed;
    }
    // The calibration of the queue printed on (known by name only now for the default one), from
    // Cardscriber.ini here; each offset given on the command line replaces its half.
    PrintCalibration queueCalibration =
        readPrintCalibrations(QDir::currentPath() + QLatin1Char('/')).forQueue(device.queueName());
    // Each half is replaced on its own: with 5 and -3 stored, "--sayu 0" gives 0 and -3. The scale
    // of the queue is left as it was read.
    queueCalibration.offset.sayu = sayu.value_or(queueCalibration.offset.sayu);
    queueCalibration.offset.jyoge = jyoge.value_or(queueCalibration.offset.jyoge);
    // Nobody to ask here: the keys that will not fit are counted on standard error, and printed.
    if (!calibration) {
        // The count depends on the device's resolution and on the final offsets, so it can be made
        // only after the device is open and the command line has been applied. A count of 0 prints
        // no message.
        if (const int count = countKeysThatDoNotFit(book, sheets, device.verticalDpi(), queueCalibration))
            io.error(QStringLiteral("print: ") + KeysDoNotFitWarning.arg(count));
    }
    // Starts from 0 in each run, so the crosses of a new run begin with the first colour again.
    int colorIndex = 0;
    // Has to follow the replacement of the offsets above, or the sheets would be printed with the
    // stored ones.
    job.calibration = queueCalibration;
    const PrintOutcome outcome = calibration
                                     ? printCalibrationCopies(device, queueCalibration, copies, colorIndex, nullptr)
                                     : printSheetsCopies(device, job, copies, nullptr);
    // Listed before the outcome is examined, so jobs accepted before a failure are still named: if
    // the third of three copies is refused, two names appear and the exit code is PrintFailed. The
    // loop variable hides the SheetJob of the same name.
    for (int job : device.jobIds())
        io.print(QStringLiteral("%1-%2\n").arg(device.queueName()).arg(job));
    if (!outcome.ok) {
        io.error(QStringLiteral("print: %1").arg(outcome.error));
        return PrintFailed;
    }
    return Ok;
}

} // namespace

void appendPrintCommands(std::vector<Subcommand>& table)
{
    // None of these options has a short form. The long names must match the strings that print()
    // looks up, since a name that differs would simply read as not given.
    table.push_back(
        {QStringLiteral("print"), QStringLiteral("print a sheet or the calibration cross through CUPS"),
         QStringLiteral("Usage: cardscriber-cli print BOOK.tmr --sheet N|--sheets RANGE [--printer NAME] [--copies N]\n"
                        "       cardscriber-cli print --calibration [--printer NAME] [--copies N]\n"
                        "       cardscriber-cli print --list-printers\n"
                        "\n"
                        "Prints sheet N (1..40) of BOOK.tmr, or the calibration cross, as the program\n"
                        "does: one print job per copy, titled \"カードスクライバ\", at the printer's\n"
                        "resolution. With --sheets RANGE the job has a page per sheet, in the order\n"
                        "given. Calibration crosses come out blue, lime green, red, blue...\n"
                        "The calibration is the queue's, from Cardscriber.ini in the current folder:\n"
                        "Sayu, Jyoge, ScaleX and ScaleY of its section [Settei:QUEUE], or else Sayu and\n"
                        "Jyoge of [Settei] at true size; --sayu and --jyoge replace the offset.\n"
                        "Each job accepted is written as QUEUE-JOBID. Keys whose text will not fit\n"
                        "their cells on the printer's paper are counted on standard error; they\n"
                        "are printed all the same.\n"
                        "The printer's resolution and where its printable area begins on A4 are taken\n"
                        "from the queue; a queue that does not say is printed at 600 dpi from the paper\n"
                        "corner. Exit status 3 when a printer refuses a job or cannot be reached.\n"
                        "\n"
                        "Options:\n"
                        "  --sheet N          the sheet to print\n"
                        "  --sheets RANGE     the sheets to print in one job, e.g. 1-5,8 (1..40)\n"
                        "  --calibration      print the calibration cross instead of a sheet\n"
                        "  --printer NAME     the CUPS queue (default: the default queue)\n"
                        "  --copies N         number of jobs (1..99, default 1)\n"
                        "  --sayu S           horizontal calibration in 0.1 mm, positive to the right\n"
                        "  --jyoge J          vertical calibration in 0.1 mm, positive upward\n"
                        "  --list-printers    list the queues, the default marked\n"),
         {{QStringLiteral("sheet"), QString(), true},
          {QStringLiteral("sheets"), QString(), true},
          {QStringLiteral("calibration"), QString(), false},
          {QStringLiteral("printer"), QString(), true},
          {QStringLiteral("copies"), QString(), true},
          {QStringLiteral("sayu"), QString(), true},
          {QStringLiteral("jyoge"), QString(), true},
          {QStringLiteral("list-printers"), QString(), false}},
         print});
}

} // namespace cs::cli
