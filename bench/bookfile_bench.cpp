// Loading and saving a full sheet book against reading and writing the same bytes raw.
#include "model/cp932.h"
#include "model/sheetbookfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace cs;

namespace {

// A book with every key and caption filled, so the file is as large as real ones get.
SheetBook fullBook()
{
    SheetBook book;
    DocumentState state;
    resetBook(book, state);
    const QByteArray line = cp932::encode(QStringLiteral("営業部 内線")).value();
    for (Sheet& s : book.sheets) {
        s.name = cp932::encode(QStringLiteral("総務課電話機")).value();
        s.backgroundImageFile = "/home/user/pictures/background-picture.jpg";
        for (KeyCell& k : s.keys) {
            k.line1 = line;
            k.line2 = "201-3456";
            k.backColor = 0x00C0FFEE;
        }
    }
    return book;
}

struct Files {
    QTemporaryDir dir;
    QString book = dir.filePath("book.tmr");
    QString raw = dir.filePath("raw.tmr");
    QByteArray bytes;
    Files()
    {
        writeSheetBook(book, fullBook());
        QFile f(book);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
};

Files& files()
{
    static Files f;
    return f;
}

void BM_LoadBook(benchmark::State& state)
{
    SheetBook book;
    DocumentState doc;
    for (auto _ : state) {
        resetBook(book, doc);
        if (hasFormatMark(files().book).error || readSheetBook(files().book, book))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(book);
    }
    state.SetBytesProcessed(state.iterations() * files().bytes.size());
}

void BM_RawRead(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(files().book);
        f.open(QIODevice::ReadOnly);
        QByteArray b = f.readAll();
        benchmark::DoNotOptimize(b);
    }
    state.SetBytesProcessed(state.iterations() * files().bytes.size());
}

void BM_SaveBook(benchmark::State& state)
{
    const SheetBook book = fullBook();
    for (auto _ : state)
        if (writeSheetBook(files().book, book))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * files().bytes.size());
}

void BM_RawWrite(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(files().raw);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(files().bytes);
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * files().bytes.size());
}

} // namespace

BENCHMARK(BM_LoadBook)->Unit(benchmark::kMicrosecond);

// The format mark of a file whose first line runs for 256 MB: the check reads the mark's bytes
// only, so it costs what opening the file costs (the floor: open and read 17 bytes raw).
struct LongLine {
    QTemporaryDir dir;
    QString path = dir.filePath("long.tmr");
    LongLine()
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(FormatMark);
            f.resize(256LL * 1024 * 1024);  // sparse: no disk taken
        }
    }
};

LongLine& longLine()
{
    static LongLine file;
    return file;
}

void BM_FormatMarkOfLongLine(benchmark::State& state)
{
    for (auto _ : state) {
        const FormatCheck check = hasFormatMark(longLine().path);
        if (check.hasMark || check.error)
            state.SkipWithError("the long line passed as the mark");
    }
}
BENCHMARK(BM_FormatMarkOfLongLine)->Unit(benchmark::kMicrosecond);

void BM_OpenAndRead17Bytes(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(longLine().path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.read(17));
    }
}
BENCHMARK(BM_OpenAndRead17Bytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
