#include "qtdialogs.h"

#include "model/cp932.h"
#include "printerfonts.h"
#include "qtcolor.h"
#include "qtfont.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QUrl>

namespace cs {
namespace {

QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void preset(QFileDialog& dialog, const QString& startPath)
{
    if (startPath.isEmpty())
        return;
    const QFileInfo info(startPath);
    if (info.dir().exists())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

std::optional<QString> runFileDialog(QFileDialog& dialog)
{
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
    // Our own dialog, so that the preview can sit beside the list.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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

std::optional<FontChoice> QtChoiceDialogs::chooseFont(const FontChoice& initial)
{
    QFont font(initial.name);
    font.setPointSize(initial.size > 0 ? initial.size : 9);
    applyFontStyle(font, initial.style);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent(), QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    FontChoice result;
    // The dialog lists families under their Latin names; the program knows them by the Japanese
    // ones the printer font list holds.
    result.name = japaneseFamilyName(chosen.family());
    result.color = initial.color;
    result.size = chosen.pointSize() > 0 ? chosen.pointSize() : initial.size;
    result.style = fontStyleOf(chosen);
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

void QtDocumentOpener::openDocument(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace cs
