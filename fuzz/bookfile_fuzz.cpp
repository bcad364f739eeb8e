// The book reader on any bytes: no crash, and what it read is what the writer writes and the reader
// reads back again.
#include "fuzzcheck.h"
#include "model/sheetbookfile.h"

#include <cstdint>

namespace {

cs::SheetBook resetOne()
{
    cs::SheetBook book;
    cs::DocumentState state;
    cs::resetBook(book, state);
    return book;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    cs::SheetBook book = resetOne();
    int endedIn = -1;
    if (cs::readSheetBookBytes(bytes, book, &endedIn))
        return 0;
    FUZZ_CHECK(endedIn >= 0 && endedIn <= cs::SheetCount);

    const QByteArray written = cs::sheetBookBytes(book);
    cs::SheetBook again = resetOne();
    int endedAgain = -1;
    FUZZ_CHECK(!cs::readSheetBookBytes(written, again, &endedAgain));
    FUZZ_CHECK(endedAgain == 0);
    FUZZ_CHECK(again == book);
    FUZZ_CHECK(cs::sheetBookBytes(again) == written);
    return 0;
}
