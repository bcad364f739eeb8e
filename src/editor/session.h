// The editor session: the open document (book and editor state), the key selection and the
// layout that follows the phone type, the key editor's open/closed state, the clipboard and the
// history of changes, and the file commands. Views show what its signals report and turn gestures into its calls;
// every command runs here without a widget.
#pragma once

#include "clipboard.h"
#include "desktop/dialogs.h"
#include "document.h"
#include "filecommands.h"
#include "fixedcaptions.h"
#include "history.h"
#include "keyformatting.h"
#include "keytext.h"
#include "sessionevents.h"
#include "render/picturecache.h"
#include "sheetrows.h"

#include <QImage>
#include <QObject>
#include <optional>

namespace cs {

class EditorSession : public QObject, private SessionEvents {
    Q_OBJECT
public:
    explicit EditorSession(const Desktop& desktop, QObject* parent = nullptr);
    ~EditorSession() override;

    EditorDocument& document() { return doc_; }
    const EditorDocument& document() const { return doc_; }
    const DocumentState& state() const { return doc_.state; }
    const KeyCell& selectedKey() const { return cs::selectedKey(doc_.book, doc_.state); }
    const KeyClipboard& clipboard() const { return clipboard_; }
    KeyClipboard& clipboard() { return clipboard_; }
    const EditHistory& history() const { return history_; }
    const Desktop& desktop() const { return desktop_; }
    // The sheet picture as last shown (the blank one for a missing file).
    const QImage& sheetPicture() const;
    // The same picture with every pixel of the file, for paper: the shown one of a large photo
    // is reduced to the canvas.
    QImage printPicture();
    // The folder of the book last saved or read, where its pictures may lie; empty for a new book.
    QString bookFolder() const;
    const QString& savePath() const { return files_.savePath(); }

    // The window title the file commands put in front of a file's name.
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }
    // The book holds changes that no file has (edited since New, Open or Save, or restored).
    bool hasUnsavedChanges() const override { return unsaved_; }
    // The caption without the mark of unsaved changes, and as the window shows it.
    QString caption() const;
    QString windowCaption() const;

    // The first showing: a fresh book on sheet 1, nothing copied.
    void start();
    // Everything of the current sheet shown again, for a sheet just chosen or a book just read.
    void showWholeSheet();

    // Selection and the key editor.
    void selectKey(int position);
    // A double click: the key selected, then its editor opened.
    void editKey(int position);
    void beginKeyEditing();
    // Closes the key editor if it is open; the view takes the box's text on the way.
    void closeKeyEditor();
    // The editor moves to the next or previous key, round the layout.
    void moveEditor(bool forward);
    // The edit box was left: its lines into the selected key, recorded for undo when they
    // changed (nothing means the box holds nothing new); the key is shown again either way.
    void commitKeyText(const std::optional<KeyLines>& typed);
    // The tool bar's way: what the edit box and the name box hold, stored without undo.
    void storeEditorInputs(const std::optional<KeyLines>& typed, const QString& sheetName);
    void storeSheetName(const QString& text);
    void choosePhoneType(PhoneType type);

    // The commands of the File and Edit menus.
    void newBook();
    void openBook();
    void openBookFile(const QString& path);
    void saveBook();
    // Closing the program: the unsaved question where there are unsaved changes, otherwise
    // "終了してもよろしいですか？". True when the program may end.
    bool confirmQuit();
    // The books last opened or saved, newest first, kept in the settings folder once it is given.
    void useRecentBooks(const QString& workDir);
    const QStringList& recentBooks() const { return recent_; }
    // Opens a recent book like Open; one that is gone is taken off the list, with a message.
    void openRecentBook(const QString& path);
    // Back and forth through the history, one step at a time.
    void undo();
    void redo();
    void deselect();
    void copyFormat();
    void pasteFormat();
    void copy();
    void cut();
    void paste();
    void copyAll();
    void cutAll();
    void pasteAll();
    // The sheet list as a spreadsheet table (listcommands.cpp): names, phone types and key lines
    // read from a CSV file in one step of the history, or written to one.
    void importSheetList();
    void exportSheetList();
    const QString& listPath() const { return listPath_; }
    // A book brought back from a recovery copy: it names no file, and Save proposes the file it
    // came from (empty for a book never saved).
    void restoreBook(SheetBook book, const QString& originalPath);

    // Formatting of the selected key and of the fixed captions (defined in sessionformatting.cpp).
    void setPrinterFonts(const PrinterFontLists& fonts) { fonts_ = fonts; }
    const PrinterFontLists& printerFonts() const { return fonts_; }
    void chooseKeyBackColor();
    void chooseKeyTextColor();
    void chooseKeyFont();
    void setKeyFontName(const QString& text);
    void setKeyFontSize(const QString& text);
    void enlargeKeyFont();
    void shrinkKeyFont();
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void setKeyAlignment(TextAlignment alignment);
    void setKeyLayout(TextLayout layout);
    void alignLeft();
    void alignCenter();
    void alignRight();
    void layoutTop();
    void layoutMiddle();
    void layoutBottom();
    void selectFixedCaption(int label);
    void setFixedFontName(const QString& text);
    void setFixedFontSize(const QString& text);
    void chooseFixedFont();
    void chooseFixedTextColor();
    FixedCaptionTexts fixedCaptionTexts() const;
    void setFixedCaptionTexts(const FixedCaptionTexts& texts);
    void showFixedLabels();

    // Sheets and their background pictures (sheetcommands.cpp, picturecommands.cpp).
    // Shows sheet n (1..40) with the selection on its first key; clipboard and undo stay.
    void switchToSheet(int sheet);
    // What the sheet list dialog left: the names and phone types it registered, or nothing when it
    // was cancelled; the current sheet is shown again either way.
    void closeSheetList(const std::optional<SheetRows>& registered);
    void choosePicture();
    // A picture file named without the dialog (dropped on the sheet): the checks and messages of
    // the dialog's choice.
    void choosePictureFile(const QString& path);
    void removePicture();
    void choosePlacement(ImagePlacement placement);

signals:
    // Any command wrote the book: what Save would write may differ now.
    void bookChanged();
    // New, Open or Save left the book equal to a file or to the fresh book, or Undo and Redo
    // stepped back to what they left.
    void bookClean();

    // Sheet number, name, placement and the phone type buttons of the current sheet.
    void headerChanged();
    // The phone type shown changed: outline, visible cells, key numbers.
    void layoutChanged();
    void keyChanged(int position);
    // Every visible key of the current sheet.
    void keysChanged();
    // The selected key or caption moved, or their group captions need showing again.
    void selectionChanged();
    void fixedCaptionsChanged();
    void pictureChanged(const QImage& picture);
    void editorOpened(int position);
    void editorClosed(int position);
    void availabilityChanged(const EditAvailability& available);
    void captionChanged(const QString& caption);
    // The caption with the mark of unsaved changes, whenever either changes.
    void windowCaptionChanged(const QString& caption);
    void recentBooksChanged();

private:
    void writeKeyLines(const KeyLines& lines, bool recordUndo);
    void showSheetHeader();
    void applyPhoneLayout();
    void showPicture();
    void setPicture(const QImage& picture);
    void showSheetHeaderClosingEditor();

    // What the session's parts announce, turned into the signals.
    void redrawKey(int position) override { emit keyChanged(position); }
    void redrawSelection() override { emit selectionChanged(); }
    void redrawSheetHeader() override { showSheetHeaderClosingEditor(); }
    void redrawFixedCaptions() override { emit fixedCaptionsChanged(); }
    void redrawWholeSheet() override { showWholeSheet(); }
    void closeEditorFirst() override { closeKeyEditor(); }
    void bookWritten() override { emit bookChanged(); }
    void bookReplaced() override;
    void bookMatchesFile() override { emit bookClean(); }
    void captionNamed(const QString& caption) override
    {
        emit captionChanged(caption);
        emit windowCaptionChanged(windowCaption());
    }
    void bookFileUsed(const QString& path) override;
    void editAvailabilityChanged(const EditAvailability& available) override { emit availabilityChanged(available); }
    void setUnsaved(bool unsaved);
    // After Undo or Redo: a book stepped back to what was last saved has nothing unsaved.
    void noticeSavedStateReached();

    Desktop desktop_;
    EditorDocument doc_;
    EditHistory history_;
    KeyClipboard clipboard_{doc_, history_, *this};
    FileCommands files_{doc_, clipboard_, desktop_, title_, *this};
    QString title_;
    QString listPath_;  // the CSV file last read or written
    bool unsaved_ = false;
    // The book as New, Open or Save left it; none for restored work, which no file holds.
    std::optional<SheetBook> savedBook_;
    QString recentFolder_;  // where the recent books are kept; empty: in memory only
    QStringList recent_;
    // Null after the first showing, which draws no blank picture: the white canvas is what it
    // looks like, and the picture is made when first asked for.
    mutable QImage picture_;
    bool firstShowing_ = false;
    PrinterFontLists fonts_;
    KeyFormatting keyFormat_{FormatContext{doc_, clipboard_, history_, *this, desktop_, fonts_}};
    FixedCaptions fixedCaptions_{FormatContext{doc_, clipboard_, history_, *this, desktop_, fonts_}};
    SheetPictureCache pictures_;
};

} // namespace cs
