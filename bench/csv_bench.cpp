// Reading a full sheet list (40 sheets of 30 keys: 1,240 rows) into a book, beside the floor:
// reading the same file and parsing it as a plain CSV table without the book. Prints the ratio of
// the two (goal: at most 2).
#include "exchange/csvtable.h"
#include "exchange/sheetlistcsv.h"
#include "model/cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace cs;

namespace {

// Every sheet 30 buttons with a name, every key with two lines, some with quoted commas.
SheetBook fullBook()
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    int n = 0;
    for (Sheet& s : book.sheets) {
        s.name = cp932::encode(QStringLiteral("営業部第%1課").arg(++n % 10)).value();
        s.phoneType = PhoneType::Buttons30;
        int k = 0;
        for (KeyCell& key : s.keys) {
            key.line1 = cp932::encode(++k % 3 ? QStringLiteral("田中 太郎") : QStringLiteral("鈴木,一郎")).value();
            key.line2 = "201-3456";
        }
    }
    return book;
}

struct ListFile {
    QTemporaryDir dir;
    QString path = dir.filePath("list.csv");
    qint64 size = 0;
    ListFile()
    {
        const QByteArray bytes = sheetListBytes(fullBook(), ListEncoding::Cp932).bytes;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            size = f.write(bytes);
    }
};

ListFile& listFile()
{
    static ListFile f;
    return f;
}

QByteArray readAll()
{
    QFile f(listFile().path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

double importSeconds = 0;
double parseSeconds = 0;

void BM_ImportList(benchmark::State& state)
{
    SheetBook book;
    DocumentState doc;
    resetBook(book, doc);
    for (auto _ : state) {
        if (importSheetList(readAll(), book))
            state.SkipWithError("the list was refused");
        benchmark::DoNotOptimize(book);
    }
    state.SetBytesProcessed(state.iterations() * listFile().size);
    state.counters["rows"] = 1240;
}

void BM_ParsePlainCsv(benchmark::State& state)
{
    for (auto _ : state) {
        const csv::Table table = csv::parse(readAll());
        if (table.records.size() != 1241)
            state.SkipWithError("not the full list");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * listFile().size);
}

BENCHMARK(BM_ImportList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParsePlainCsv)->Unit(benchmark::kMicrosecond);

// The ratio from the reports of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double perIteration = run.GetAdjustedRealTime();
            if (run.benchmark_name() == "BM_ImportList")
                importSeconds = perIteration;
            else if (run.benchmark_name() == "BM_ParsePlainCsv")
                parseSeconds = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (importSeconds > 0 && parseSeconds > 0)
        std::printf("import the list / parse it as plain CSV: %.2f (goal <= 2.00)\n", importSeconds / parseSeconds);
    return 0;
}
