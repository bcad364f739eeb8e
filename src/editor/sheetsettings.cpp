/*
 * Builds the panel of sheet, key and caption settings and carries values both ways: the show
 * methods put model values into the widgets, and the user's gestures leave as signals. It changes
 * no book data itself. Radio buttons are reached by their number in radios_, which the constructor
 * fills, so the numbers there and in the show methods must agree. Showing a value must not come
 * back as an edit: the font boxes and the alignment buttons are silenced while they are set, and
 * the other radio buttons report clicks only.
 */
#include "sheetsettings.h"

#include "model/cp932.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace cs {
namespace {

// Suggestions for both size boxes, not a limit: the boxes are editable, so a stored size of 13 is
// still shown.
const QStringList FontSizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                               QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                               QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                               QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};

QGroupBox* makeGroup(const QString& name, const QString& title, QWidget* parent, QRect geometry, bool flat = false)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setFlat(flat);
    box->setGeometry(geometry);
    return box;
}

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent, QRect geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    // Push buttons take the focus only from a click.
    b->setFocusPolicy(Qt::ClickFocus);
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter in a field
    // could then press it.
    b->setAutoDefault(false);
    return b;
}

QComboBox* comboBox(const QString& name, QWidget* parent, QRect geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Editable through an edit box of its own: setEditable() would also build the list's popup
    // window, which is made when the list first opens.
    box->setLineEdit(new QLineEdit(box));
    // Enter in the edit box must not add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(geometry);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QLabel* captionPanel(const QString& text, QWidget* parent, QRect geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

// What the model says, shown without it being reported back as a change by the user.
void showText(QComboBox* box, const QString& text)
{
    const QSignalBlocker quiet(box);
    // Setting the text moves the cursor to the end and drops the selection, so a box that already
    // shows the text is left alone, for instance while the user types in it.
    if (box->currentText() != text)
        box->setEditText(text);
}

// Name of a dynamic property on the box itself, so each font name box remembers its own added
// entry.
const char* const ShownOnlyName = "shownOnlyName";

// A font name box lists the name it shows: a face the printer does not offer (a book made
// elsewhere) is added to the list while it is shown, and only then.
void listShownName(QComboBox* box, const QString& name)
{
    // With A and B offered, showing X inserts X and remembers it; showing Y then removes X and
    // inserts Y; showing A removes Y and adds nothing. An unset property reads as an empty string,
    // meaning nothing was added.
    const QString added = box->property(ShownOnlyName).toString();
    if (added == name && box->findText(name) >= 0)
        return;
    if (!added.isEmpty()) {
        const int at = box->findText(added);
        if (at >= 0)
            box->removeItem(at);
        box->setProperty(ShownOnlyName, QString());
    }
    // Inserting or removing entries can change the current item and with it the edit text, so
    // callers block the box's signals first and set the text afterwards.
    if (!name.isEmpty() && box->findText(name) < 0) {
        box->insertItem(0, name);
        box->setProperty(ShownOnlyName, name);
    }
}

void showFontName(QComboBox* box, const QString& name)
{
    const QSignalBlocker quiet(box);
    listShownName(box, name);
    if (box->currentText() != name)
        box->setEditText(name);
}

} // namespace

QString twoDigits(int n)
{
    // The width is a minimum: 7 gives "07" and 30 stays "30".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QRadioButton* SheetSettings::radio(int number, const QString& text, QWidget* parent, QPoint at)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QStringLiteral("RadioButton") + QString::number(number));
    r->move(at);
    r->adjustSize();
    // The number is both the object name's suffix and the index here. Radio buttons with the same
    // parent exclude one another, so the parent passed in decides which buttons form a set.
    radios_[static_cast<size_t>(number)] = r;
    return r;
}

SheetSettings::SheetSettings(QWidget* parent) : QObject(parent)
{
    group_ = makeGroup(QStringLiteral("GroupBox5"), QStringLiteral("◆◆◆電話機シート設定◆◆◆"), parent, QRect(0, 0, 256, 452), true);
    QGroupBox* g5 = group_;

    captionPanel(QStringLiteral("シート番号"), g5, QRect(8, 24, 72, 20));
    sheetNo_ = new QLabel(g5);
    sheetNo_->setObjectName(QStringLiteral("SheetNo"));
    sheetNo_->setGeometry(84, 24, 36, 20);
    sheetNo_->setAlignment(Qt::AlignCenter);
    sheetNo_->setFrameShape(QFrame::Panel);
    sheetNo_->setFrameShadow(QFrame::Sunken);
    QFont bold = sheetNo_->font();
    bold.setBold(true);
    sheetNo_->setFont(bold);

    captionPanel(QStringLiteral("シート名"), g5, QRect(8, 48, 72, 22));
    nameBox_ = new EntryField(g5);
    nameBox_->setObjectName(QStringLiteral("edtName"));
    nameBox_->setGeometry(84, 48, 164, 22);
    // The limit is in bytes because sheet names are stored as CP932, where a kanji takes two.
    nameBox_->setByteLimit(SheetNameMaxBytes);
    connect(nameBox_, &EntryField::refusedCharacter, this, [this](const QString& character) {
        showFieldNote(nameBox_, QStringLiteral("「%1」はシート名に使えない文字です。").arg(character));
    });
    connect(nameBox_, &EntryField::overflowed, this, [this](const QString& dropped, int maxBytes) {
        showFieldNote(nameBox_, overflowNote(QStringLiteral("シート名"), maxBytes, dropped));
    });
    connect(nameBox_, &EntryField::left, this, [this] { emit nameLeft(nameBox_->text()); });
    connect(nameBox_, &EntryField::clicked, this, &SheetSettings::editorClosingGesture);

    QGroupBox* g3 = makeGroup(QStringLiteral("GroupBox3"), QStringLiteral("[電話機種類]"), g5, QRect(6, 74, 244, 42), true);
    // The numbers run against the order on screen: 8, on the left, is 18 buttons and 7 is 30
    // buttons. showPhoneType relies on the same pairing.
    const std::pair<QRadioButton*, PhoneType> phoneButtons[] = {
        {radio(8, QStringLiteral("18ボタン"), g3, {20, 18}), PhoneType::Buttons18},
        {radio(7, QStringLiteral("30ボタン"), g3, {130, 18}), PhoneType::Buttons30}};
    for (const auto& [r, type] : phoneButtons) {
        // By the time clicked arrives the button is checked in any case, so its earlier state is
        // noted on pressed. With 30 checked, a click on 30 notes true and emits nothing; a click
        // on 18 notes false and emits Buttons18.
        connect(r, &QRadioButton::pressed, this, [this, r] { phoneButtonWasChecked_ = r->isChecked(); });
        connect(r, &QRadioButton::clicked, this, [this, type] {
            // A click on the button already checked changes nothing.
            if (!phoneButtonWasChecked_)
                emit phoneTypeChosen(type);
        });
    }

    QGroupBox* bgi = makeGroup(QStringLiteral("BGIGroup"), QStringLiteral("[背景画像]"), g5, QRect(6, 118, 244, 94));
    const auto at = [this](SettingsButton which, QPushButton* b) { buttons_[static_cast<size_t>(which)] = b; };
    at(SettingsButton::SelectBackground, makeButton(QStringLiteral("btnSelect"), QStringLiteral("背景画像選択"), bgi, QRect(8, 20, 112, 24)));
    at(SettingsButton::RemoveBackground, makeButton(QStringLiteral("Button1"), QStringLiteral("背景画像削除"), bgi, QRect(124, 20, 112, 24)));
    QGroupBox* g4 = makeGroup(QStringLiteral("GroupBox4"), QStringLiteral("画像配置"), bgi, QRect(8, 48, 228, 42), true);
    const std::pair<QRadioButton*, ImagePlacement> placementButtons[] = {
        {radio(9, QStringLiteral("拡大縮小"), g4, {12, 18}), ImagePlacement::Stretch},
        {radio(10, QStringLiteral("実寸並列"), g4, {122, 18}), ImagePlacement::Tile}};
    // Unlike the phone type, a click on the placement already checked is reported again.
    // showHeader checks button 10 for every placement but Stretch, so the checked button need not
    // match the stored value.
    for (const auto& [r, placement] : placementButtons)
        connect(r, &QRadioButton::clicked, this, [this, placement] { emit placementChosen(placement); });

    autoGroup_ = makeGroup(QStringLiteral("AutoGroup"), QStringLiteral("[オートダイヤル：01]"), g5, QRect(6, 214, 244, 162));
    keyFontName_ = comboBox(QStringLiteral("ComboBox1"), autoGroup_, QRect(8, 20, 160, 22));
    keyFontSize_ = comboBox(QStringLiteral("ComboBox2"), autoGroup_, QRect(172, 20, 64, 22));
    keyFontSize_->addItems(FontSizes);
    at(SettingsButton::KeyBackColor, makeButton(QStringLiteral("btnColor"), QStringLiteral("背景色選択"), autoGroup_, QRect(8, 46, 74, 24)));
    at(SettingsButton::KeyTextColor, makeButton(QStringLiteral("btnColor1"), QStringLiteral("文字色選択"), autoGroup_, QRect(85, 46, 74, 24)));
    at(SettingsButton::KeyFont, makeButton(QStringLiteral("btnFont"), QStringLiteral("フォント選択"), autoGroup_, QRect(162, 46, 74, 24)));
    QGroupBox* g1 = makeGroup(QStringLiteral("GroupBox1"), QStringLiteral("水平文字配置"), autoGroup_, QRect(8, 74, 228, 40), true);
    radio(1, QStringLiteral("左揃"), g1, {12, 17});
    radio(2, QStringLiteral("中央"), g1, {84, 17});
    radio(3, QStringLiteral("右揃"), g1, {156, 17});
    QGroupBox* g2 = makeGroup(QStringLiteral("GroupBox2"), QStringLiteral("垂直文字配置"), autoGroup_, QRect(8, 116, 228, 40), true);
    radio(4, QStringLiteral("上端"), g2, {12, 17});
    radio(5, QStringLiteral("中央"), g2, {84, 17});
    radio(6, QStringLiteral("下端"), g2, {156, 17});
    // One signal serves both groups: 1 to 3 are horizontal, 4 to 6 vertical. Going from 1 to 3
    // toggles both buttons, but only the one now checked emits, giving alignmentChosen(3).
    for (int n = 1; n <= 6; ++n)
        connect(radios_[static_cast<size_t>(n)], &QRadioButton::toggled, this, [this, n](bool checked) {
            if (checked)
                emit alignmentChosen(n);
        });
    // Connected only after addItems, because filling an empty box can select its first entry and
    // change the text, which would be reported as an edit.
    connect(keyFontName_, &QComboBox::currentTextChanged, this, &SheetSettings::keyFontNameEdited);
    connect(keyFontSize_, &QComboBox::currentTextChanged, this, &SheetSettings::keyFontSizeEdited);

    koteiGroup_ = makeGroup(QStringLiteral("KoteiGroup"), QStringLiteral("[固定文字：]"), g5, QRect(6, 378, 244, 74));
    fixedFontName_ = comboBox(QStringLiteral("ComboBox3"), koteiGroup_, QRect(8, 20, 160, 22));
    fixedFontSize_ = comboBox(QStringLiteral("ComboBox4"), koteiGroup_, QRect(172, 20, 64, 22));
    fixedFontSize_->addItems(FontSizes);
    fixedFontName_->installEventFilter(this);
    fixedFontSize_->installEventFilter(this);
    connect(fixedFontName_, &QComboBox::currentTextChanged, this, &SheetSettings::fixedFontNameEdited);
    connect(fixedFontSize_, &QComboBox::currentTextChanged, this, &SheetSettings::fixedFontSizeEdited);
    at(SettingsButton::FixedFont, makeButton(QStringLiteral("Button3"), QStringLiteral("フォント選択"), koteiGroup_, QRect(8, 46, 112, 24)));
    at(SettingsButton::FixedTextColor, makeButton(QStringLiteral("btnKotei"), QStringLiteral("文字色選択"), koteiGroup_, QRect(124, 46, 112, 24)));

    // The last group ends at 378 + 74 = 452, so this leaves 6 pixels below it, as at the sides.
    group_->resize(256, 458);
}

bool SheetSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == fixedFontName_ || watched == fixedFontSize_))
        emit editorClosingGesture();
    // The event is only observed, not consumed, so the box still receives its focus.
    return QObject::eventFilter(watched, event);
}

void SheetSettings::showHeader(int sheetNumber, const Sheet& sheet)
{
    sheetNo_->setText(twoDigits(sheetNumber));
    nameBox_->setText(cp932::toDisplay(sheet.name));
    // setChecked does not emit clicked, the signal this pair is connected to, so no blocker is
    // needed.
    radios_[sheet.imagePlacement != ImagePlacement::Stretch ? 10 : 9]->setChecked(true);
}

void SheetSettings::showPhoneType(PhoneType type)
{
    // Any type other than Buttons30 is shown as 18 buttons, the same fallback the session uses for
    // its layout.
    radios_[type == PhoneType::Buttons30 ? 7 : 8]->setChecked(true);
}

void SheetSettings::showKeyFont(const KeyCell& key)
{
    showFontName(keyFontName_, cp932::toDisplay(key.fontName));
    showText(keyFontSize_, QString::number(key.fontSize));
}

void SheetSettings::showSelectedKey(int keyNumber, const KeyCell* key)
{
    autoGroup_->setTitle(QStringLiteral("[オートダイヤル：%1]").arg(twoDigits(keyNumber)));
    // Without a key only the title changes; the font and alignment widgets keep what they showed
    // before.
    if (!key)
        return;
    showKeyFont(*key);
    // The starting values 2 and 5, both centred, stand when the stored alignment or layout is none
    // of the named ones.
    int horizontal = 2;
    switch (key->alignment) {
    case TextAlignment::LeftJustify: horizontal = 1; break;
    case TextAlignment::RightJustify: horizontal = 3; break;
    case TextAlignment::Center: horizontal = 2; break;
    }
    int vertical = 5;
    switch (key->layout) {
    case TextLayout::Top: vertical = 4; break;
    case TextLayout::Center: vertical = 5; break;
    case TextLayout::Bottom: vertical = 6; break;
    }
    for (int n : {horizontal, vertical}) {
        QRadioButton* r = radios_[static_cast<size_t>(n)];
        // These buttons are connected to toggled, which setChecked does emit. The button that
        // loses its check is not silenced, but the constructor's handler ignores an uncheck.
        const QSignalBlocker quiet(r);
        r->setChecked(true);
    }
}

void SheetSettings::showFixedCaptionTitle(const FixedLabel& label)
{
    koteiGroup_->setTitle(QStringLiteral("[固定文字：%1]").arg(cp932::toDisplay(label.text)));
}

void SheetSettings::showFixedCaptionFont(const FixedLabel& label)
{
    showFontName(fixedFontName_, cp932::toDisplay(label.fontName));
    showText(fixedFontSize_, QString::number(label.fontSize));
}

void SheetSettings::setFontNames(const QStringList& names)
{
    QStringList sorted = names;
    sorted.sort();
    for (QComboBox* box : {keyFontName_, fixedFontName_}) {
        const QSignalBlocker quiet(box);
        // Taken before clear(), which empties the edit text too, and put back once the new list is
        // in place.
        const QString text = box->currentText();
        box->clear();
        // The added entry went with clear(). If its name were kept and the new list offered that
        // face, listShownName would take the printer's own entry for the added one and later
        // remove it.
        box->setProperty(ShownOnlyName, QString());
        box->addItems(sorted);
        listShownName(box, text);
        box->setEditText(text);
    }
}

QList<QWidget*> SheetSettings::focusStops() const
{
    QList<QWidget*> stops{nameBox_};
    const auto checkedOf = [this](std::initializer_list<int> numbers) -> QRadioButton* {
        for (int n : numbers)
            if (radios_[static_cast<size_t>(n)]->isChecked())
                return radios_[static_cast<size_t>(n)];
        return nullptr;
    };
    // One stop for each set, its checked button, in the order phone type, placement, horizontal,
    // vertical. A set with nothing checked yet gives null and is skipped.
    for (QRadioButton* r : {checkedOf({8, 7}), checkedOf({9, 10}), checkedOf({1, 2, 3}), checkedOf({4, 5, 6})})
        if (r)
            stops << r;
    return stops;
}

} // namespace cs
