#include "qtdialogs.h"

#include "dialogparent.h"
#include "model/cp932.h"
#include "printerfonts.h"
#include "convert/qtcolor.h"
#include "convert/qtfont.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImageReader>
#include <QLabel>
#include <QTreeView>

namespace cs {
namespace {

void preset(QFileDialog& dialog, const QString& startPath)
{
    if (startPath.isEmpty())
        return;
    const QFileInfo info(startPath);
    if (info.dir().exists())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

// Qt's own file list words its size, type and date columns in the C locale ("17 bytes", "Folder",
// "15 Dec"), whatever language the rest of the dialog speaks. This shows them as a Japanese
// desktop does.
class JapaneseFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1: return info.isDir() ? QString() : fileSizeText(info.size());
        case 2: return typeText(info);
        case 3: return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        default: return QIdentityProxyModel::data(index, role);
        }
    }

    static QString fileSizeText(qint64 bytes)
    {
        if (bytes < 1024)
            return QStringLiteral("%1 バイト").arg(bytes);
        // Whole kilobytes rounded up, as file managers show them, with thousands separated.
        const qint64 kb = (bytes + 1023) / 1024;
        return QLocale(QLocale::Japanese, QLocale::Japan).toString(kb) + QStringLiteral(" KB");
    }

    static QString typeText(const QFileInfo& info)
    {
        if (info.isDir())
            return QStringLiteral("フォルダー");
        // The MIME database words its descriptions in the process's locale, which is often C even
        // on a Japanese desktop; the files this program asks for get names of their own.
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("tmr"))
            return QStringLiteral("シートブック");
        if (suffix == QLatin1String("bmp"))
            return QStringLiteral("ビットマップ画像");
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
            return QStringLiteral("JPEG 画像");
        return suffix.isEmpty() ? QStringLiteral("ファイル") : QStringLiteral("%1 ファイル").arg(suffix.toUpper());
    }
};

// Settings for Qt's own dialog only; the desktop's dialog, where the platform theme gives one,
// brings its own.
void japaneseDetails(QFileDialog& dialog)
{
    if (!dialog.layout())
        return;
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
    dialog.resize(780, 460);
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < 4; ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

std::optional<QString> runFileDialog(QFileDialog& dialog)
{
    japaneseDetails(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString suffixWithoutDot(const QString& suffix)
{
    return suffix.startsWith(u'.') ? suffix.mid(1) : suffix;
}

// A small picture of the file under the pointer, beside the file list.
void addPicturePreview(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull()) {
            preview->clear();
            return;
        }
        preview->setPixmap(QPixmap::fromImage(
            image.scaled(preview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
}

} // namespace

QString QtFileDialogs::nameFilter(const FileFilter& filter)
{
    return QStringLiteral("%1 (%2)").arg(filter.description, filter.pattern);
}

QStringList QtFileDialogs::pictureFilters()
{
    return {QStringLiteral("すべてのファイル (*.bmp *.jpg *.jpeg)"), QStringLiteral("ビットマップ (*.bmp)"),
            QStringLiteral("JPEG イメージファイル (*.jpg)"), QStringLiteral("JPEG イメージファイル (*.jpeg)")};
}

std::optional<QString> QtFileDialogs::openFile(const QString& startPath, const FileFilter& filter,
                                               const QString& defaultSuffix)
{
    QFileDialog dialog(dialogParent());
    // The desktop's dialog shows an empty title bar unless given one.
    dialog.setWindowTitle(QStringLiteral("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(filter));
    dialog.setDefaultSuffix(suffixWithoutDot(defaultSuffix));
    preset(dialog, startPath);
    return runFileDialog(dialog);
}

std::optional<QString> QtFileDialogs::saveFile(const QString& startPath, const FileFilter& filter,
                                               const QString& defaultSuffix)
{
    QFileDialog dialog(dialogParent());
    dialog.setWindowTitle(QStringLiteral("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(nameFilter(filter));
    dialog.setDefaultSuffix(suffixWithoutDot(defaultSuffix));
    preset(dialog, startPath);
    return runFileDialog(dialog);
}

std::optional<QString> QtFileDialogs::openPicture(const QString& startPath)
{
    QFileDialog dialog(dialogParent());
    // The desktop's dialog, where there is one, previews pictures itself; our preview goes beside
    // the list of Qt's own dialog.
    dialog.setWindowTitle(QStringLiteral("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The command itself reports a missing file, so the dialog lets any name through.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(pictureFilters());
    preset(dialog, startPath);
    addPicturePreview(dialog);
    return runFileDialog(dialog);
}

std::optional<Color> QtChoiceDialogs::chooseColor(Color initial)
{
    const QColor chosen = QColorDialog::getColor(toQColor(initial), dialogParent());
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

namespace {

// The family the font dialog lists for the face a key of this name is drawn with here: the face
// itself, under whichever of its names the dialog lists it by; for a name Qt substitutes, its
// substitute; for a face not installed, the one fontconfig draws its Japanese text with.
QString drawnFamily(const QString& name)
{
    const QStringList listed = QFontDatabase::families();
    const auto listedName = [&listed](const QString& face) -> QString {
        if (listed.contains(face))
            return face;
        for (const QString& other : familyNamesOf(face))
            if (listed.contains(other))
                return other;
        return {};
    };
    if (const QString own = listedName(name); !own.isEmpty())
        return own;
    for (const QString& substitute : QFont::substitutes(name))
        if (const QString face = listedName(substitute); !face.isEmpty())
            return face;
    if (const QString standIn = listedName(japaneseStandIn(name)); !standIn.isEmpty())
        return standIn;
    return QFontInfo(QFont(name)).family();
}

// Whether the family has a face of its own for the style bit; the dialog lists only those, so a
// bit without one could not have been chosen or kept there.
bool offersFace(const QString& family, FontStyleSet flag)
{
    for (const QString& style : QFontDatabase::styles(family)) {
        if (flag == FontStyle::Bold && QFontDatabase::weight(family, style) >= QFont::DemiBold)
            return true;
        // Oblique faces count as italic, as they do for QFont.
        if (flag == FontStyle::Italic && QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal)
            return true;
    }
    return false;
}

} // namespace

std::optional<FontChoice> QtChoiceDialogs::chooseFont(const FontChoice& initial)
{
    // The dialog opens on what the key looks like here, so that confirming it at once changes
    // nothing; whatever the user leaves as it opened comes back as the key holds it.
    const QString family = drawnFamily(initial.name);
    const int size = initial.size > 0 ? initial.size : 1;
    QFont font(family);
    font.setPointSize(size);
    applyFontStyle(font, initial.style);
    QFontDialog dialog(dialogParent());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(font);
    const QFont opened = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();

    FontChoice result;
    const bool sameFace = chosen.family() == opened.family();
    // The dialog lists families under their Latin names; the program knows them by the Japanese
    // ones the printer font list holds. The face left as it opened keeps the name it is stored under.
    result.name = sameFace ? initial.name : japaneseFamilyName(chosen.family());
    result.color = initial.color;
    if (chosen.pointSize() == opened.pointSize() || chosen.pointSize() <= 0)
        result.size = initial.size;
    else
        result.size = chosen.pointSize();
    result.style = fontStyleOf(chosen);
    const bool sameStyle = sameFace && chosen.bold() == opened.bold() && chosen.italic() == opened.italic();
    for (FontStyleSet flag : {FontStyleSet(FontStyle::Bold), FontStyleSet(FontStyle::Italic)})
        if (sameStyle || !offersFace(chosen.family(), flag))
            result.style = static_cast<FontStyleSet>((result.style & ~flag) | (initial.style & flag));
    return result;
}

void QtBusyPointer::showBusy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtBusyPointer::showNormal()
{
    QApplication::restoreOverrideCursor();
}

} // namespace cs
