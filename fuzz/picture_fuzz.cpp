// The picture reader on any bytes, as a bitmap and as a JPEG, composed into the sheet picture with
// both placements: either a whole picture or the blank one with a message, and the same each time.
#include "fuzzcheck.h"
#include "model/cp932.h"
#include "render/sheetpicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString base =
        QDir::tempPath() + QStringLiteral("/cardscriber-fuzz-picture-%1").arg(QCoreApplication::applicationPid());
    for (const char* extension : {".bmp", ".jpg"}) {
        const QString path = base + QLatin1String(extension);
        {
            QFile file(path);
            FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            FUZZ_CHECK(file.write(bytes) == bytes.size());
        }
        cs::Sheet sheet;
        sheet.backgroundImageFile = cp932::encode(path).value();
        for (cs::ImagePlacement placement : {cs::ImagePlacement::Stretch, cs::ImagePlacement::Tile}) {
            sheet.imagePlacement = placement;
            const cs::SheetPicture first = cs::composeSheetPicture(sheet);
            FUZZ_CHECK(!first.image.isNull());
            FUZZ_CHECK(first.image.format() == QImage::Format_RGB32);
            if (!first.message.isEmpty())
                FUZZ_CHECK(first.image == cs::blankSheetPicture());
            if (placement == cs::ImagePlacement::Tile)
                FUZZ_CHECK(first.image.size() == QSize(cs::BlankPictureWidth, cs::BlankPictureHeight));
            // Pixels the decoder never wrote would differ from one reading to the next.
            const cs::SheetPicture second = cs::composeSheetPicture(sheet);
            FUZZ_CHECK(second.message == first.message);
            FUZZ_CHECK(second.image == first.image);
        }
        QFile::remove(path);
    }
    return 0;
}
