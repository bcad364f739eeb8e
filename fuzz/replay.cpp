// Runs a fuzz target's entry function once on every file of the given folders, without the fuzzer:
// the ordinary test suite replays the corpus and every input that ever broke a target this way.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int count = 0;
    for (const QString& folder : app.arguments().mid(1)) {
        const QDir dir(folder);
        if (!dir.exists()) {
            std::fprintf(stderr, "no folder %s\n", qPrintable(folder));
            return 1;
        }
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(info.filePath()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(info.filePath()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++count;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
