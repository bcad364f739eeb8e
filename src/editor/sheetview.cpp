#include "sheetview.h"

#include "desktop/prompts.h"
#include "desktop/qtcolor.h"
#include "model/cp932.h"
#include "namevalidator.h"
#include "phoneoutline.h"
#include "render/sheetpicture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace cs {
namespace {

const QString MissingPictureMessage = QStringLiteral("画像ファイルが存在しません。");

struct FixedCaptionPlace {
    int label;   // fixed label number
    int bottom;  // canvas y of the text's bottom edge
    int centre;  // canvas x of the text's centre
};

// Kotei01..Kotei06 in order.
constexpr std::array<FixedCaptionPlace, 6> FixedCaptionPlaces = {{
    {7, 813, 60}, {8, 813, 157}, {9, 813, 248}, {10, 813, 386}, {6, 754, 386}, {5, 699, 386},
}};

const QStringList FontSizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                               QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                               QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                               QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};

QFont keyFont(const QByteArray& name, int size, FontStyleSet style)
{
    QFont font(cp932::toDisplay(name));
    // A size of 0 or less can come from a file; it is shown at the smallest size.
    font.setPointSize(size > 0 ? size : 1);
    font.setBold(style & FontStyle::Bold);
    font.setItalic(style & FontStyle::Italic);
    font.setUnderline(style & FontStyle::Underline);
    font.setStrikeOut(style & FontStyle::StrikeOut);
    return font;
}

Qt::Alignment horizontal(TextAlignment a)
{
    switch (a) {
    case TextAlignment::RightJustify: return Qt::AlignRight;
    case TextAlignment::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

Qt::Alignment vertical(TextLayout l)
{
    switch (l) {
    case TextLayout::Center: return Qt::AlignVCenter;
    case TextLayout::Bottom: return Qt::AlignBottom;
    default: return Qt::AlignTop;
    }
}

// w / 2 rounded to the nearest whole number, a half going to the even neighbour.
int halfRoundedToEven(int w)
{
    const int q = w / 2;
    if (w % 2 == 0)
        return q;
    return q % 2 == 0 ? q : q + 1;
}

QGroupBox* group(const QString& name, const QString& title, QWidget* parent, QRect geometry, bool flat = false)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setFlat(flat);
    box->setGeometry(geometry);
    return box;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent, QRect geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    // Push buttons take the focus only from a click.
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    return b;
}

QComboBox* comboBox(const QString& name, QWidget* parent, QRect geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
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

} // namespace

QPoint keyCellPosition(int p)
{
    const int r = (p - 1) / 6;
    const int c = (p - 1) % 6;
    return {35 + 66 * c, 457 - 45 * r};
}

QPoint keyNumberPosition(int p)
{
    const int r = (p - 1) / 6;
    const int c = (p - 1) % 6;
    return {63 + 66 * c, 487 - 45 * r};
}

QPoint keyMemoPosition(int p)
{
    const int r = (p - 1) / 6;
    const int c = (p - 1) % 6;
    return {33 + 66 * c, 455 - 45 * r};
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

SheetView::SheetView(EditorDocument& document, Prompts* prompts, QWidget* parent)
    : QObject(parent), doc_(document), prompts_(prompts)
{
    buildCanvas();
    buildSettingsGroup();
}

void SheetView::buildCanvas()
{
    QWidget* parent = qobject_cast<QWidget*>(this->parent());
    sheetArea_ = new QScrollArea(parent);
    sheetArea_->setObjectName(QStringLiteral("ScrollBox1"));
    sheetArea_->resize(SheetAreaWidth, SheetAreaHeight);
    sheetArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheetArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sheetArea_->setFocusPolicy(Qt::StrongFocus);
    sheetArea_->setBackgroundRole(QPalette::Base);
    // A two-pixel sunken border leaves a 613-pixel view, so the 267-pixel start is in range.
    sheetArea_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sheetArea_->setLineWidth(2);

    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("MainPanel"));
    canvas_->setFixedSize(CanvasWidth, CanvasHeight);
    canvas_->setAutoFillBackground(true);
    QPalette white = canvas_->palette();
    white.setColor(QPalette::Window, Qt::white);
    canvas_->setPalette(white);

    // Children are stacked in creation order, so they are made from the back to the front.
    image2_ = new PictureLabel(canvas_);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->setGeometry(0, 1, CanvasWidth, CanvasHeight);
    image2_->setScaledContents(true);

    image1_ = new QLabel(canvas_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(0, 1, CanvasWidth, CanvasHeight);
    image1_->setPixmap(QPixmap::fromImage(blankSheetPicture()));
    image1_->hide();

    const auto outline = [this](const QString& name) {
        auto* picture = new PictureLabel(canvas_);
        picture->setObjectName(name);
        // The outline artwork is two pixels wider than the area and is shown unscaled.
        picture->setGeometry(0, 1, CanvasWidth, CanvasHeight);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setAttribute(Qt::WA_TranslucentBackground);
        picture->hide();
        connect(picture, &PictureLabel::clicked, this, &SheetView::outlineClicked);
        return picture;
    };
    image418_ = outline(QStringLiteral("Image418"));
    image430_ = outline(QStringLiteral("Image430"));

    for (int i = 0; i < 6; ++i) {
        auto* label = new FixedCaptionLabel(canvas_);
        label->setObjectName(QStringLiteral("Kotei") + twoDigits(i + 1));
        const int fixedLabel = FixedCaptionPlaces[static_cast<size_t>(i)].label;
        connect(label, &FixedCaptionLabel::clicked, this, [this, fixedLabel] { emit fixedCaptionClicked(fixedLabel); });
        kotei_[static_cast<size_t>(i)] = label;
    }

    QFont numberFont = canvas_->font();
    numberFont.setPixelSize(10);
    for (int p = 1; p <= KeyCount; ++p) {
        auto* number = new QLabel(twoDigits(p), canvas_);
        number->setObjectName(QStringLiteral("Label") + twoDigits(p));
        number->setGeometry(QRect(keyNumberPosition(p), QSize(12, 12)));
        number->setFont(numberFont);
        number->setAlignment(Qt::AlignCenter);
        number->setAutoFillBackground(true);
        number->setPalette(white);
        numbers_[static_cast<size_t>(p - 1)] = number;
    }

    for (int p = 1; p <= KeyCount; ++p) {
        auto* panel = new KeyPanel(canvas_);
        panel->setObjectName(QStringLiteral("Panel") + twoDigits(p));
        panel->setGeometry(QRect(keyCellPosition(p), QSize(67, 27)));
        auto* caption = new KeyCaption(panel);
        caption->setObjectName(QStringLiteral("Label") + twoDigits(p) + QLatin1Char('1'));
        caption->setGeometry(1, 1, 65, 26);
        connect(caption, &KeyCaption::clicked, this, [this, p] { emit keyClicked(p); });
        connect(caption, &KeyCaption::doubleClicked, this, [this, p] { emit keyDoubleClicked(p); });
        panels_[static_cast<size_t>(p - 1)] = panel;
        captions_[static_cast<size_t>(p - 1)] = caption;
    }

    memo32_ = new FocusCatcher(canvas_);
    memo32_->setObjectName(QStringLiteral("Memo32"));
    memo32_->setGeometry(0, 0, 0, 0);
    connect(memo32_, &FocusCatcher::entered, this, [this] { emit catcherEntered(false); });
    for (int p = 1; p <= KeyCount; ++p) {
        auto* memo = new KeyMemo(canvas_);
        memo->setObjectName(QStringLiteral("Memo") + QString::number(p));
        memo->setGeometry(QRect(keyMemoPosition(p), QSize(66, 34)));
        memo->hide();
        connect(memo, &KeyMemo::focusLost, this, [this, p] { emit keyMemoLeft(p); });
        memos_[static_cast<size_t>(p - 1)] = memo;
    }
    memo31_ = new FocusCatcher(canvas_);
    memo31_->setObjectName(QStringLiteral("Memo31"));
    memo31_->setGeometry(0, 0, 0, 0);
    connect(memo31_, &FocusCatcher::entered, this, [this] { emit catcherEntered(true); });

    sheetArea_->setWidget(canvas_);
    sheetArea_->verticalScrollBar()->setValue(SheetAreaStartScroll);
}

void SheetView::buildSettingsGroup()
{
    QWidget* parent = qobject_cast<QWidget*>(this->parent());
    settingsGroup_ = group(QStringLiteral("GroupBox5"), QStringLiteral("◆◆◆電話機シート設定◆◆◆"), parent,
                           QRect(0, 0, 256, 452), true);
    QGroupBox* g5 = settingsGroup_;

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
    auto* validator = new Cp932LimitValidator(SheetNameMaxBytes, nameBox_);
    nameBox_->setValidator(validator);
    connect(validator, &Cp932LimitValidator::refusedCharacter, this, [this](const QString& character) {
        QToolTip::showText(nameBox_->mapToGlobal(QPoint(0, nameBox_->height())),
                           QStringLiteral("「%1」はシート名に使えない文字です。").arg(character), nameBox_);
    });
    connect(nameBox_, &EntryField::left, this, &SheetView::storeSheetName);
    connect(nameBox_, &EntryField::clicked, this, &SheetView::closeKeyEditor);

    const auto radio = [this](int number, const QString& text, QWidget* parent, QPoint at) {
        auto* r = new QRadioButton(text, parent);
        r->setObjectName(QStringLiteral("RadioButton") + QString::number(number));
        r->move(at);
        r->adjustSize();
        radios_[static_cast<size_t>(number)] = r;
        return r;
    };

    QGroupBox* g3 = group(QStringLiteral("GroupBox3"), QStringLiteral("[電話機種類]"), g5, QRect(6, 74, 244, 42), true);
    for (QRadioButton* r : {radio(8, QStringLiteral("18ボタン"), g3, {20, 18}), radio(7, QStringLiteral("30ボタン"), g3, {130, 18})}) {
        connect(r, &QRadioButton::pressed, this, [this, r] { phoneButtonWasChecked_ = r->isChecked(); });
        connect(r, &QRadioButton::clicked, this, [this, r] { phoneTypeClicked(r); });
    }

    QGroupBox* bgi = group(QStringLiteral("BGIGroup"), QStringLiteral("[背景画像]"), g5, QRect(6, 118, 244, 94));
    button(QStringLiteral("btnSelect"), QStringLiteral("背景画像選択"), bgi, QRect(8, 20, 112, 24));
    button(QStringLiteral("Button1"), QStringLiteral("背景画像削除"), bgi, QRect(124, 20, 112, 24));
    QGroupBox* g4 = group(QStringLiteral("GroupBox4"), QStringLiteral("画像配置"), bgi, QRect(8, 48, 228, 42), true);
    radio(9, QStringLiteral("拡大縮小"), g4, {12, 18});
    radio(10, QStringLiteral("実寸並列"), g4, {122, 18});

    autoGroup_ = group(QStringLiteral("AutoGroup"), QStringLiteral("[オートダイヤル：01]"), g5, QRect(6, 214, 244, 162));
    keyFontName_ = comboBox(QStringLiteral("ComboBox1"), autoGroup_, QRect(8, 20, 160, 22));
    keyFontSize_ = comboBox(QStringLiteral("ComboBox2"), autoGroup_, QRect(172, 20, 64, 22));
    keyFontSize_->addItems(FontSizes);
    button(QStringLiteral("btnColor"), QStringLiteral("背景色選択"), autoGroup_, QRect(8, 46, 74, 24));
    button(QStringLiteral("btnColor1"), QStringLiteral("文字色選択"), autoGroup_, QRect(85, 46, 74, 24));
    button(QStringLiteral("btnFont"), QStringLiteral("フォント選択"), autoGroup_, QRect(162, 46, 74, 24));
    QGroupBox* g1 = group(QStringLiteral("GroupBox1"), QStringLiteral("水平文字配置"), autoGroup_, QRect(8, 74, 228, 40), true);
    radio(1, QStringLiteral("左揃"), g1, {12, 17});
    radio(2, QStringLiteral("中央"), g1, {84, 17});
    radio(3, QStringLiteral("右揃"), g1, {156, 17});
    QGroupBox* g2 = group(QStringLiteral("GroupBox2"), QStringLiteral("垂直文字配置"), autoGroup_, QRect(8, 116, 228, 40), true);
    radio(4, QStringLiteral("上端"), g2, {12, 17});
    radio(5, QStringLiteral("中央"), g2, {84, 17});
    radio(6, QStringLiteral("下端"), g2, {156, 17});

    koteiGroup_ = group(QStringLiteral("KoteiGroup"), QStringLiteral("[固定文字：]"), g5, QRect(6, 378, 244, 74));
    fixedFontName_ = comboBox(QStringLiteral("ComboBox3"), koteiGroup_, QRect(8, 20, 160, 22));
    fixedFontSize_ = comboBox(QStringLiteral("ComboBox4"), koteiGroup_, QRect(172, 20, 64, 22));
    fixedFontSize_->addItems(FontSizes);
    button(QStringLiteral("Button3"), QStringLiteral("フォント選択"), koteiGroup_, QRect(8, 46, 112, 24));
    button(QStringLiteral("btnKotei"), QStringLiteral("文字色選択"), koteiGroup_, QRect(124, 46, 112, 24));

    settingsGroup_->resize(256, 458);
}

FixedCaptionLabel* SheetView::fixedCaption(int label) const
{
    for (size_t i = 0; i < FixedCaptionPlaces.size(); ++i)
        if (FixedCaptionPlaces[i].label == label)
            return kotei_[i];
    return nullptr;
}

void SheetView::setFontNames(const QStringList& names)
{
    QStringList sorted = names;
    sorted.sort();
    for (QComboBox* box : {keyFontName_, fixedFontName_}) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(sorted);
        box->setEditText(text);
    }
}

void SheetView::closeKeyEditor()
{
    if (!doc_.state.editing)
        return;
    doc_.state.editing = false;
    if (endKeyEditing_)
        endKeyEditing_();
}

void SheetView::setKeyLook(int p, bool selected)
{
    if (KeyCount < p || p < 1)
        return;
    panel(p)->setSelectedLook(selected);
}

void SheetView::showKey(int p)
{
    const int n = p - doc_.state.keyNumberOffset;
    if (n <= 0 || n > KeyCount || p < 1 || p > KeyCount)
        return;
    const KeyCell& k = doc_.sheet().keys[n];
    const QColor back = toQColor(k.backColor);
    const QColor fore = toQColor(k.textColor);
    const QFont font = keyFont(k.fontName, k.fontSize, k.fontStyle);

    panel(p)->setColor(back);

    QString text = cp932::toDisplay(k.line1);
    if (!k.line2.isEmpty()) {
        if (!k.line1.isEmpty())
            text += QLatin1Char('\n');
        text += cp932::toDisplay(k.line2);
    }
    KeyCaption* label = caption(p);
    label->setText(text);
    label->setAlignment(horizontal(k.alignment) | vertical(k.layout));
    label->setTextColor(fore);
    label->setFont(font);

    KeyMemo* box = memo(p);
    box->setFont(font);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, fore);
    box->setPalette(pal);
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(horizontal(k.alignment));
    box->document()->setDefaultTextOption(option);
    QStringList lines;
    if (!k.line1.isEmpty())
        lines << cp932::toDisplay(k.line1);
    if (!k.line2.isEmpty())
        lines << cp932::toDisplay(k.line2);
    box->setPlainText(lines.join(QLatin1Char('\n')));
    box->moveCursor(QTextCursor::Start);

    keyFontName_->setEditText(cp932::toDisplay(k.fontName));
    keyFontSize_->setEditText(QString::number(k.fontSize));
}

void SheetView::showSelection()
{
    const DocumentState& s = doc_.state;
    autoGroup_->setTitle(QStringLiteral("[オートダイヤル：%1]").arg(twoDigits(s.currentKey - s.keyNumberOffset)));
    setKeyLook(s.currentKey, true);
    const int n = s.currentKey - s.keyNumberOffset;
    if (n >= 1 && n <= KeyCount) {
        const KeyCell& k = doc_.sheet().keys[n];
        keyFontName_->setEditText(cp932::toDisplay(k.fontName));
        keyFontSize_->setEditText(QString::number(k.fontSize));
        switch (k.alignment) {
        case TextAlignment::LeftJustify: radios_[1]->setChecked(true); break;
        case TextAlignment::RightJustify: radios_[3]->setChecked(true); break;
        case TextAlignment::Center: radios_[2]->setChecked(true); break;
        }
        switch (k.layout) {
        case TextLayout::Top: radios_[4]->setChecked(true); break;
        case TextLayout::Center: radios_[5]->setChecked(true); break;
        case TextLayout::Bottom: radios_[6]->setChecked(true); break;
        }
    }
    if (FixedLabelCount >= s.currentFixedLabel && s.currentFixedLabel >= 1)
        koteiGroup_->setTitle(QStringLiteral("[固定文字：%1]")
                                  .arg(cp932::toDisplay(doc_.sheet().fixedLabels[s.currentFixedLabel].text)));
}

void SheetView::showSheetHeader()
{
    Sheet& sheet = doc_.sheet();
    sheetNo_->setText(twoDigits(doc_.state.currentSheet));
    nameBox_->setText(cp932::toDisplay(sheet.name));
    const int type = static_cast<int>(sheet.phoneType);
    if (type != doc_.state.displayedPhoneType) {
        doc_.state.displayedPhoneType = type;
        applyPhoneLayout();
    }
    if (!sheet.backgroundImageFile.isEmpty())
        showBackground();
    else
        showBlankPicture();
    radios_[sheet.imagePlacement != ImagePlacement::Stretch ? 10 : 9]->setChecked(true);
}

void SheetView::applyPhoneLayout()
{
    DocumentState& s = doc_.state;
    setKeyLook(s.currentKey, false);
    if (doc_.sheet().phoneType != PhoneType::Buttons30) {
        showOutline(image418_, PhoneType::Buttons18);
        image430_->hide();
        s.keyNumberOffset = 6;
        s.currentKey = FirstPosition18;
        for (int p = 1; p <= KeyCount; ++p) {
            const bool inMiddle = p >= FirstPosition18 && p <= LastPosition18;
            if (!inMiddle)
                panel(p)->hide();
            numberLabel(p)->setVisible(inMiddle);
            if (inMiddle)
                numberLabel(p)->setText(twoDigits(p - 6));
        }
        radios_[8]->setChecked(true);
    } else {
        showOutline(image430_, PhoneType::Buttons30);
        image418_->hide();
        s.keyNumberOffset = 0;
        s.currentKey = 1;
        for (int p = 1; p <= KeyCount; ++p) {
            if (p < FirstPosition18 || p > LastPosition18)
                panel(p)->show();
            numberLabel(p)->show();
            numberLabel(p)->setText(twoDigits(p));
        }
        radios_[7]->setChecked(true);
    }
}

void SheetView::showOutline(PictureLabel* picture, PhoneType type)
{
    // Drawn when first needed: most sessions never show the other phone type.
    if (picture->pixmap().isNull())
        picture->setPixmap(QPixmap::fromImage(phoneOutlinePicture(type), Qt::NoFormatConversion));
    picture->show();
}

void SheetView::showAllKeys()
{
    const PhoneType type = doc_.sheet().phoneType;
    for (int p = 1; p <= KeyCount; ++p)
        if (isPositionVisible(type, p))
            showKey(p);
}

void SheetView::showWholeSheet()
{
    showFixedLabels();
    showSheetHeader();
    showAllKeys();
    showSelection();
}

void SheetView::showFixedLabels()
{
    const Sheet& sheet = doc_.sheet();
    const int selected = doc_.state.currentFixedLabel;
    if (FixedLabelCount >= selected && selected >= 1) {
        const FixedLabel& f = sheet.fixedLabels[selected];
        fixedFontName_->setEditText(cp932::toDisplay(f.fontName));
        fixedFontSize_->setEditText(QString::number(f.fontSize));
        koteiGroup_->setTitle(QStringLiteral("[固定文字：%1]").arg(cp932::toDisplay(f.text)));
    }
    for (size_t i = 0; i < FixedCaptionPlaces.size(); ++i) {
        const FixedCaptionPlace& place = FixedCaptionPlaces[i];
        const FixedLabel& l = sheet.fixedLabels[place.label];
        FixedCaptionLabel* label = kotei_[i];
        label->setText(cp932::toDisplay(l.text));
        label->setFont(keyFont(l.fontName, l.fontSize, l.fontStyle));
        label->setTextColor(toQColor(l.textColor));
        label->adjustSize();
        const QSize size = label->text().isEmpty() ? QSize(0, label->height()) : label->size();
        label->move(place.centre - halfRoundedToEven(size.width()), place.bottom - size.height());
        label->setFramed(place.label == selected);
    }
}

void SheetView::setSheetPicture(const QImage& image)
{
    image2_->setPixmap(QPixmap::fromImage(image));
}

void SheetView::showBlankPicture()
{
    setSheetPicture(image1_->pixmap().toImage());
}

void SheetView::showBackground()
{
    const Sheet& sheet = doc_.sheet();
    if (sheet.imagePlacement != ImagePlacement::Stretch && sheet.imagePlacement != ImagePlacement::Tile)
        return;
    const SheetPicture picture = composeSheetPicture(sheet);
    setSheetPicture(picture.image.isNull() ? blankSheetPicture() : picture.image);
    if (picture.message.isEmpty() || !prompts_)
        return;
    if (picture.message == MissingPictureMessage)
        prompts_->error(picture.message);
    else
        prompts_->applicationError(picture.message);
}

std::pair<QString, QString> SheetView::editorLines() const
{
    const QStringList lines = memo(doc_.state.currentKey)->layoutLines();
    const QString a = lines.value(0);
    const QString b = lines.value(1);
    if (!a.isEmpty())
        return {a, b};
    return {b, QString()};
}

void SheetView::storeSheetName()
{
    Sheet& sheet = doc_.sheet();
    const QString text = nameBox_->text();
    // An unchanged text keeps its bytes: a name read from a file may hold bytes that do not
    // survive a trip through Unicode.
    if (text == cp932::toDisplay(sheet.name))
        return;
    if (const auto bytes = cp932::encode(text))
        sheet.name = *bytes;
}

void SheetView::phoneTypeClicked(QRadioButton* button)
{
    if (phoneButtonWasChecked_)
        return;
    closeKeyEditor();
    DocumentState& s = doc_.state;
    setKeyLook(s.currentKey, false);
    const PhoneType chosen = button == radios_[7] ? PhoneType::Buttons30 : PhoneType::Buttons18;
    Sheet& sheet = doc_.sheet();
    if (chosen != sheet.phoneType) {
        sheet.phoneType = chosen;
        s.keyNumberOffset = keyNumberOffsetFor(chosen);
        showSheetHeader();
        showAllKeys();
    }
    showSelection();
}

QList<QWidget*> SheetView::focusStops() const
{
    QList<QWidget*> stops{sheetArea_, memo32_};
    for (KeyMemo* m : memos_)
        if (!m->isHidden())
            stops << m;
    stops << memo31_ << nameBox_;
    const auto checkedOf = [this](std::initializer_list<int> numbers) -> QRadioButton* {
        for (int n : numbers)
            if (radios_[static_cast<size_t>(n)]->isChecked())
                return radios_[static_cast<size_t>(n)];
        return nullptr;
    };
    for (QRadioButton* r : {checkedOf({8, 7}), checkedOf({9, 10}), checkedOf({1, 2, 3}), checkedOf({4, 5, 6})})
        if (r)
            stops << r;
    return stops;
}

} // namespace cs
