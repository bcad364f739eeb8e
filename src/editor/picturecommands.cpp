// The background picture of the current sheet: choosing its file, removing it and its placement.
// None of them records an undo step: the picture is not part of what Undo restores.
#include "session.h"

#include "desktop/prompts.h"
#include "model/cp932.h"
#include "render/picturefile.h"
#include "render/sheetpicture.h"

#include <QFileInfo>

namespace cs {

void EditorSession::choosePicture()
{
    closeKeyEditor();
    if (!desktop_.files)
        return;
    const auto chosen = desktop_.files->openPicture(cp932::toDisplay(doc_.sheet().backgroundImageFile));
    if (chosen)
        choosePictureFile(*chosen);
}

void EditorSession::choosePictureFile(const QString& path)
{
    closeKeyEditor();
    Sheet& sheet = doc_.sheet();
    if (!QFileInfo::exists(path)) {
        if (desktop_.prompts)
            desktop_.prompts->error(QStringLiteral("ファイルが存在しません。"));
        return;
    }
    // The book keeps the path as code page 932 bytes; a path it cannot hold would name another
    // file when read back.
    const auto bytes = cp932::encode(path);
    if (!bytes) {
        if (desktop_.prompts)
            desktop_.prompts->error(QStringLiteral("このファイル名には保存できない文字「%1」が含まれています。")
                                        .arg(cp932::firstUnencodable(path)));
        return;
    }
    // The file is read before anything changes: one that cannot be read leaves the sheet as it
    // was. Read as it will be shown, it is then shown from the cache.
    const bool placed = sheet.imagePlacement == ImagePlacement::Stretch || sheet.imagePlacement == ImagePlacement::Tile;
    Sheet trial = sheet;
    trial.backgroundImageFile = *bytes;
    const SheetPicture composed = placed ? pictures_.compose(trial, QString(), PictureUse::Screen) : SheetPicture{};
    const PictureFile file = placed ? PictureFile{composed.image, composed.message} : readPictureFile(path);
    if (file.image.isNull() || composed.problem != PictureProblem::None) {
        if (desktop_.prompts)
            desktop_.prompts->applicationError(file.error);
        return;
    }
    if (sheet.backgroundImageFile != *bytes) {
        sheet.backgroundImageFile = *bytes;
        emit bookChanged();
    }
    // Any other stored placement leaves the picture just read on the canvas.
    if (placed)
        showPicture();
    else
        setPicture(file.image);
}

void EditorSession::removePicture()
{
    closeKeyEditor();
    Sheet& sheet = doc_.sheet();
    // The placement stays, so the next picture chosen is laid out as before.
    if (!sheet.backgroundImageFile.isEmpty()) {
        sheet.backgroundImageFile.clear();
        emit bookChanged();
    }
    setPicture(blankSheetPicture());
}

void EditorSession::choosePlacement(ImagePlacement placement)
{
    closeKeyEditor();
    Sheet& sheet = doc_.sheet();
    if (placement == sheet.imagePlacement)
        return;
    sheet.imagePlacement = placement;
    emit bookChanged();
    showPicture();
}

} // namespace cs
