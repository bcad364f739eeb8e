#include "sheetnamefield.h"

#include "editor/sheetsettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace cs {
namespace {

// A clipboard that nobody owns, or that holds no text, pastes nothing: QLineEdit would still
// delete the selected text, and the field selects its whole text on entry.
bool clipboardHasText(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData(mode);
    return data && data->hasText() && !clipboard->text(mode).isEmpty();
}

} // namespace

SheetNameField::SheetNameField(QWidget* parent) : EntryField(parent)
{
    setByteLimit(SheetNameMaxBytes);
}

void SheetNameField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !clipboardHasText(QClipboard::Clipboard)) {
        event->accept();
        return;
    }
    EntryField::keyPressEvent(event);
}

void SheetNameField::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X selection.
    if (event->button() == Qt::MiddleButton && !clipboardHasText(QClipboard::Selection)) {
        event->accept();
        return;
    }
    EntryField::mouseReleaseEvent(event);
}

} // namespace cs
