// The sheet view: the on-screen telephone (key cells, number labels, the key edit box, fixed
// captions, phone outline and sheet picture in a scrolling area) and the settings group beside it.
// It changes no document data: it shows what the editor session reports and turns clicks, double
// clicks and keys into session calls.
#pragma once

#include "document.h"
#include "keytext.h"
#include "sheetsettings.h"
#include "sheetwidgets.h"

#include <QObject>
#include <array>
#include <optional>
#include <utility>

class QScrollArea;

namespace cs {

class EditorSession;
struct KeyFit;


constexpr int CanvasWidth = 458;
constexpr int CanvasHeight = 880;
constexpr int SheetAreaWidth = 483;
constexpr int SheetAreaHeight = 617;
constexpr int SheetAreaStartScroll = 267;

// Canvas position of the key cell, number label and edit box of position p (1..30).
QPoint keyCellPosition(int p);
QPoint keyNumberPosition(int p);
QPoint keyMemoPosition(int p);

class SheetView : public QObject {
    Q_OBJECT
public:
    // Builds the sheet area and the settings group as children of `parent`; the window places them.
    SheetView(EditorSession& session, QWidget* parent);

    QScrollArea* sheetArea() const { return sheetArea_; }
    QGroupBox* settingsGroup() const { return settings_->group(); }
    SheetSettings& settings() const { return *settings_; }

    // What the session reports, shown.
    void showKey(int p);
    void showAllKeys();
    void showSelection();
    void showSheetHeader();
    void showPhoneLayout();
    void showFixedLabels();
    void showPicture(const QImage& picture);
    void setKeyLook(int p, bool selected);
    // The lists of the two font name boxes, shown sorted.
    void setFontNames(const QStringList& names) { settings_->setFontNames(names); }

    // What the edit box holds as the selected key's two lines; nothing when it still shows
    // exactly the key's text (reading that back through the box's wrapping could split a long
    // line and drop the second one) or holds a character the key cannot keep.
    std::optional<KeyLines> typedLines() const;

    KeyPanel* panel(int p) const { return panels_[static_cast<size_t>(p - 1)]; }
    KeyCaption* caption(int p) const { return captions_[static_cast<size_t>(p - 1)]; }
    QLabel* numberLabel(int p) const { return numbers_[static_cast<size_t>(p - 1)]; }
    // The one key edit box; it stands on the selected key and is named after it ("Memo7").
    KeyMemo* editBox() const { return editBox_; }
    int editBoxPosition() const { return editBoxAt_; }
    EntryField* nameBox() const { return settings_->nameBox(); }
    FixedCaptionLabel* fixedCaption(int label) const;  // label 5..10
    PictureLabel* sheetPicture() const { return picture_; }

    // The focus stops of the sheet area and the settings group, in order: the sheet area, the
    // backward catcher, the open key edit box, the forward catcher, the name box and the
    // checked button of each radio group.
    QList<QWidget*> focusStops() const;

private:
    void buildCanvas();
    void connectSession();
    void showOutline(PictureLabel* picture, PhoneType type);
    // The cell's number in red, and a tool tip that says why, when its text will not fit on paper.
    void showKeyFit(int p, const KeyFit& fit);
    // The edit box onto position p, in that key's look and with its text.
    void placeEditBox(int p);
    void dressEditBox(int p);
    void openEditBox(int p);
    void closeEditBox(int p);
    // The two lines of the edit box as it lays them out: the first non-empty of the first two
    // lines goes first; lines after the second are dropped.
    std::pair<QString, QString> editorLines() const;

    // Reads go through a const view of the document: the view shows it and never writes it.
    const EditorDocument& doc() const;

    EditorSession& session_;
    SheetSettings* settings_ = nullptr;

    QScrollArea* sheetArea_ = nullptr;
    QWidget* canvas_ = nullptr;
    PictureLabel* picture_ = nullptr;
    QLabel* blankPlace_ = nullptr;
    PictureLabel* outline18_ = nullptr;
    PictureLabel* outline30_ = nullptr;
    std::array<FixedCaptionLabel*, 6> kotei_{};
    std::array<QLabel*, KeyCount> numbers_{};
    std::array<KeyPanel*, KeyCount> panels_{};
    std::array<KeyCaption*, KeyCount> captions_{};
    KeyMemo* editBox_ = nullptr;
    int editBoxAt_ = 0;
    int selectedLookAt_ = 0;
    qint64 shownPicture_ = 0;
    FocusCatcher* forwardCatcher_ = nullptr;
    FocusCatcher* backwardCatcher_ = nullptr;
};

} // namespace cs
