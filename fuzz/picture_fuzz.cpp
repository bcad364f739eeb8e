// The picture reader on any bytes, as a bitmap and as a JPEG, composed into the sheet picture with
// both placements: either a whole picture or the blank one with a message, and the same each time.
#include "fuzzcheck.h"
#include "model/cp932.h"
#include "render/picturefile.h"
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
        // Pixels the decoder never wrote would differ from one reading to the next.
        const cs::PictureFile first = cs::readPictureFile(path);
        const cs::PictureFile second = cs::readPictureFile(path);
        FUZZ_CHECK(first.image.isNull() != first.error.isEmpty());
        FUZZ_CHECK(second.error == first.error);
        FUZZ_CHECK(second.image == first.image);
        FUZZ_CHECK(first.image.isNull() || first.image.format() == QImage::Format_RGB32);

        static const QImage blank = cs::blankSheetPicture();
        cs::Sheet sheet;
        sheet.backgroundImageFile = cp932::encode(path).value();
        for (cs::ImagePlacement placement : {cs::ImagePlacement::Stretch, cs::ImagePlacement::Tile}) {
            sheet.imagePlacement = placement;
            const cs::SheetPicture composed = cs::composeSheetPicture(sheet);
            FUZZ_CHECK(composed.message == first.error);
            if (first.image.isNull())
                FUZZ_CHECK(composed.image == blank);
            else if (placement == cs::ImagePlacement::Stretch)
                FUZZ_CHECK(composed.image == first.image);
            else
                FUZZ_CHECK(composed.image.size() == blank.size()
                           && composed.image.pixel(0, 0) == first.image.pixel(0, 0));
        }
        QFile::remove(path);
    }
    return 0;
}
