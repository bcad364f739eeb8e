// The JSON import on any bytes: no crash, and a book it accepts exports to JSON that imports to
// the same book, and writes to a file that reads back as the same book.
#include "cli/bookjson.h"
#include "fuzzcheck.h"
#include "model/sheetbookfile.h"

#include <QJsonDocument>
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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return 0;
    cs::SheetBook book = resetOne();
    if (cs::bookFromJson(doc.object(), book))
        return 0;

    QJsonObject exported;
    FUZZ_CHECK(!cs::bookToJson(book, exported));
    cs::SheetBook imported = resetOne();
    FUZZ_CHECK(!cs::bookFromJson(QJsonDocument::fromJson(QJsonDocument(exported).toJson()).object(), imported));
    FUZZ_CHECK(imported == book);

    cs::SheetBook read = resetOne();
    FUZZ_CHECK(!cs::readSheetBookBytes(cs::sheetBookBytes(book), read));
    FUZZ_CHECK(read == book);
    return 0;
}
