// The sheet settings group beside the telephone: sheet number and name, phone type, background
// picture, the selected key's font and alignment, and the selected fixed caption's font. It shows
// what it is given and reports what the user chose.
#pragma once

#include "model/sheetbook.h"
#include "sheetwidgets.h"

#include <QObject>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace cs {

constexpr int SheetNameMaxBytes = 16;

// Two digits, as keys and sheets are numbered on screen.
QString twoDigits(int n);

// The push buttons of the group, each the control of one command.
enum class SettingsButton { SelectBackground, RemoveBackground, KeyBackColor, KeyTextColor, KeyFont, FixedFont, FixedTextColor };

class SheetSettings : public QObject {
    Q_OBJECT
public:
    // Builds the group as a child of `parent`; the window places it.
    explicit SheetSettings(QWidget* parent);

    QGroupBox* group() const { return group_; }
    EntryField* nameBox() const { return nameBox_; }
    QPushButton* button(SettingsButton which) const { return buttons_[static_cast<size_t>(which)]; }

    void showHeader(int sheetNumber, const Sheet& sheet);
    void showPhoneType(PhoneType type);
    // The key group for key number `keyNumber` (as numbered on screen); `key` is null when the
    // number names no key.
    void showSelectedKey(int keyNumber, const KeyCell* key);
    void showKeyFont(const KeyCell& key);
    void showFixedCaptionTitle(const FixedLabel& label);
    void showFixedCaptionFont(const FixedLabel& label);
    // The lists of the two font name boxes, shown sorted.
    void setFontNames(const QStringList& names);

    // The checked button of each radio group, in focus order.
    QList<QWidget*> focusStops() const;

signals:
    void phoneTypeChosen(PhoneType type);
    // A placement button was clicked, also the one already checked.
    void placementChosen(ImagePlacement placement);
    void nameLeft(const QString& text);
    // Gestures that close the key editor: a click in the name box, the focus arriving in a
    // fixed caption font box.
    void editorClosingGesture();
    // The format controls, as the user changes them: the texts of the font name and size boxes
    // of the key and of the fixed caption, and the alignment radio button (1..6) just checked.
    void keyFontNameEdited(const QString& text);
    void keyFontSizeEdited(const QString& text);
    void alignmentChosen(int radioNumber);
    void fixedFontNameEdited(const QString& text);
    void fixedFontSizeEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* radio(int number, const QString& text, QWidget* parent, QPoint at);

    QGroupBox* group_ = nullptr;
    QLabel* sheetNo_ = nullptr;
    EntryField* nameBox_ = nullptr;
    QGroupBox* autoGroup_ = nullptr;
    QGroupBox* koteiGroup_ = nullptr;
    QComboBox* keyFontName_ = nullptr;
    QComboBox* keyFontSize_ = nullptr;
    QComboBox* fixedFontName_ = nullptr;
    QComboBox* fixedFontSize_ = nullptr;
    std::array<QPushButton*, 7> buttons_{};
    std::array<QRadioButton*, 11> radios_{};  // RadioButton1..10 at [1..10]
    bool phoneButtonWasChecked_ = false;
};

} // namespace cs
