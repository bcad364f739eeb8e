// The sheet view: the on-screen telephone (key cells, number labels, edit boxes, fixed captions,
// phone outline and sheet picture in a scrolling area) and the sheet settings group beside it.
// It owns no document data: commands write the book and then call the display operations here.
#pragma once

#include "document.h"
#include "sheetwidgets.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <utility>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace cs {

class Prompts;

constexpr int CanvasWidth = 458;
constexpr int CanvasHeight = 880;
constexpr int SheetAreaWidth = 483;
constexpr int SheetAreaHeight = 617;
constexpr int SheetAreaStartScroll = 267;
constexpr int SheetNameMaxBytes = 16;

// Canvas position of the key cell, number label and edit box of position p (1..30).
QPoint keyCellPosition(int p);
QPoint keyNumberPosition(int p);
QPoint keyMemoPosition(int p);

// Two digits, as keys and sheets are numbered on screen.
QString twoDigits(int n);

class SheetView : public QObject {
    Q_OBJECT
public:
    // Builds the sheet area and the settings group as children of `parent`; the window places them.
    SheetView(EditorDocument& document, Prompts* prompts, QWidget* parent);

    QScrollArea* sheetArea() const { return sheetArea_; }
    QGroupBox* settingsGroup() const { return settingsGroup_; }

    // Display operations.
    void showKey(int p);
    void showSelection();
    void showSheetHeader();
    void applyPhoneLayout();
    void showAllKeys();
    void showWholeSheet();
    void showFixedLabels();
    void showBackground();
    void showBlankPicture();
    void setKeyLook(int p, bool selected);

    // The two lines of the edit box of currentKey: the first non-empty of the first two lines
    // goes first; lines after the second are dropped.
    std::pair<QString, QString> editorLines() const;
    // The sheet name box's text into the current sheet's name.
    void storeSheetName();
    // The lists of the two font name boxes, shown sorted.
    void setFontNames(const QStringList& names);
    // Closing the key text editor belongs to key editing; until it is given, closing only clears
    // the flag.
    void setEndKeyEditing(std::function<void()> endKeyEditing) { endKeyEditing_ = std::move(endKeyEditing); }
    // If the key text editor is open: clear the flag and close it.
    void closeKeyEditor();

    KeyPanel* panel(int p) const { return panels_[p - 1]; }
    KeyCaption* caption(int p) const { return captions_[p - 1]; }
    QLabel* numberLabel(int p) const { return numbers_[p - 1]; }
    KeyMemo* memo(int p) const { return memos_[p - 1]; }
    FocusCatcher* forwardCatcher() const { return memo31_; }
    FocusCatcher* backwardCatcher() const { return memo32_; }
    EntryField* nameBox() const { return nameBox_; }
    FixedCaptionLabel* fixedCaption(int label) const;  // label 5..10
    PictureLabel* sheetPicture() const { return image2_; }

    // The focus stops of the sheet area and the settings group, in order: the sheet area, the
    // backward catcher, the shown key edit boxes, the forward catcher, the name box and the
    // checked button of each radio group.
    QList<QWidget*> focusStops() const;

signals:
    void keyClicked(int position);
    void keyDoubleClicked(int position);
    void outlineClicked();
    void fixedCaptionClicked(int label);
    void keyMemoLeft(int position);
    void catcherEntered(bool forward);

private:
    void buildCanvas();
    void buildSettingsGroup();
    void phoneTypeClicked(QRadioButton* button);
    void setSheetPicture(const QImage& image);
    void showOutline(PictureLabel* picture, PhoneType type);

    EditorDocument& doc_;
    Prompts* prompts_;
    std::function<void()> endKeyEditing_;

    QScrollArea* sheetArea_ = nullptr;
    QWidget* canvas_ = nullptr;
    PictureLabel* image2_ = nullptr;
    QLabel* image1_ = nullptr;
    PictureLabel* image418_ = nullptr;
    PictureLabel* image430_ = nullptr;
    std::array<FixedCaptionLabel*, 6> kotei_{};
    std::array<QLabel*, KeyCount> numbers_{};
    std::array<KeyPanel*, KeyCount> panels_{};
    std::array<KeyCaption*, KeyCount> captions_{};
    std::array<KeyMemo*, KeyCount> memos_{};
    FocusCatcher* memo31_ = nullptr;
    FocusCatcher* memo32_ = nullptr;

    QGroupBox* settingsGroup_ = nullptr;
    QLabel* sheetNo_ = nullptr;
    EntryField* nameBox_ = nullptr;
    QGroupBox* autoGroup_ = nullptr;
    QGroupBox* koteiGroup_ = nullptr;
    QComboBox* keyFontName_ = nullptr;
    QComboBox* keyFontSize_ = nullptr;
    QComboBox* fixedFontName_ = nullptr;
    QComboBox* fixedFontSize_ = nullptr;
    std::array<QRadioButton*, 11> radios_{};  // RadioButton1..10 at [1..10]
    bool phoneButtonWasChecked_ = false;
};

} // namespace cs
