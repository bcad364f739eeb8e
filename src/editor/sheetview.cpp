/*
 * Draws the telephone sheet on a fixed-size canvas inside a scroll area and keeps it in step with
 * the editor session. Clicks and edits go out as session calls; the session's signals come back to
 * the show methods, which read the document and repaint the widgets concerned. Cells are addressed
 * by screen position p, 1 to 30, while the sheet's keys are addressed by p minus the session's
 * keyNumberOffset, so that difference is range-checked before a key is read. One edit box serves
 * the whole sheet: editBoxAt_ says where it stands, and selectedLookAt_ says which cell last
 * received the selected look.
 */
#include "sheetview.h"

#include "convert/qtcolor.h"
#include "convert/qtfont.h"
#include "keytext.h"
#include "model/cp932.h"
#include "phoneoutline.h"
#include "render/fontsubstitution.h"
#include "render/keyfit.h"
#include "render/sheetpicture.h"
#include "session.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <utility>

namespace cs {
namespace {

// Captions are anchored by bottom edge and centre, so a longer or larger text grows upwards and
// evenly to both sides.
struct FixedCaptionPlace {
    int label;   // fixed label number
    int bottom;  // canvas y of the text's bottom edge
    int centre;  // canvas x of the text's centre
};

// Kotei01..Kotei06 in order.
constexpr std::array<FixedCaptionPlace, 6> FixedCaptionPlaces = {{
    {7, 813, 60}, {8, 813, 157}, {9, 813, 248}, {10, 813, 386}, {6, 754, 386}, {5, 699, 386},
}};

// Shared by key captions, the edit box and the fixed captions, so the same stored name, size and
// style look alike in each. The family goes through drawnFamily, so it may differ from the stored
// name.
QFont keyFont(const QByteArray& name, int size, FontStyleSet style)
{
    QFont font(drawnFamily(cp932::toDisplay(name)));
    // A size of 0 or less can come from a file; it is shown at the smallest size.
    font.setPointSize(size > 0 ? size : 1);
    applyFontStyle(font, style);
    return font;
}

// Left is the fallback for LeftJustify and for a value outside the enumeration.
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

// The resolution the sheet checks its keys at. The canvas does not know the printer; the fit of a
// text changes with the resolution by rounding only, and the print itself checks again at the
// printer's own before anything is printed.
constexpr int PaperCheckDpi = 600;

// w / 2 rounded to the nearest whole number, a half going to the even neighbour.
int halfRoundedToEven(int w)
{
    // Integer division drops the half, so only odd widths need a decision below.
    const int q = w / 2;
    if (w % 2 == 0)
        return q;
    // Of the two neighbours q and q + 1 the even one is taken: w = 5 has q = 2 and gives 2, w = 7
    // has q = 3 and gives 4.
    return q % 2 == 0 ? q : q + 1;
}

} // namespace

// Positions run left to right in rows of six, and rows are stacked upwards: p = 1 is at (35, 457),
// and p = 8 has r = 1 and c = 1, which gives (101, 412).
QPoint keyCellPosition(int p)
{
    const int r = (p - 1) / 6;
    const int c = (p - 1) % 6;
    return {35 + 66 * c, 457 - 45 * r};
}

// The label's corner is 28 pixels right of and 30 below the cell's corner. Cells are 27 high, so
// the number stands 3 pixels under its cell.
QPoint keyNumberPosition(int p)
{
    const int r = (p - 1) / 6;
    const int c = (p - 1) % 6;
    return {63 + 66 * c, 487 - 45 * r};
}

// Two pixels up and left of the cell's corner, so the edit box begins just outside the cell it
// stands in for.
QPoint keyMemoPosition(int p)
{
    const int r = (p - 1) / 6;
    const int c = (p - 1) % 6;
    return {33 + 66 * c, 455 - 45 * r};
}

// A const method does not make the object behind a reference member const, so std::as_const is
// needed to ask the session for its document as a const object.
const EditorDocument& SheetView::doc() const
{
    return std::as_const(session_).document();
}

// The order matters: connectSession connects signals of settings_, so the group must exist first.
// Nothing is shown from the document here; that happens when the session signals or a show method
// is called.
SheetView::SheetView(EditorSession& session, QWidget* parent) : QObject(parent), session_(session)
{
    buildCanvas();
    settings_ = new SheetSettings(parent);
    connectSession();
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

    // Created without a parent; setWidget at the end hands the ownership to the scroll area.
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("MainPanel"));
    canvas_->setFixedSize(CanvasWidth, CanvasHeight);
    canvas_->setAutoFillBackground(true);
    QPalette white = canvas_->palette();
    white.setColor(QPalette::Window, Qt::white);
    canvas_->setPalette(white);

    // Children are stacked in creation order, so they are made from the back to the front.
    picture_ = new PictureLabel(canvas_);
    picture_->setObjectName(QStringLiteral("Image2"));
    picture_->setGeometry(0, 1, CanvasWidth, CanvasHeight);
    picture_->setScaledContents(true);

    // The blank picture's own place; it is never shown itself.
    blankPlace_ = new QLabel(canvas_);
    blankPlace_->setObjectName(QStringLiteral("Image1"));
    blankPlace_->setGeometry(0, 1, CanvasWidth, CanvasHeight);
    blankPlace_->hide();

    // Both outlines start hidden, and showPhoneLayout shows one of them. The shown outline lies
    // over the sheet picture, so a click beside the cells, numbers and captions lands on it and
    // closes the key editor.
    const auto outline = [this](const QString& name) {
        auto* picture = new PictureLabel(canvas_);
        picture->setObjectName(name);
        // The outline artwork is two pixels wider than the area and is shown unscaled.
        picture->setGeometry(0, 1, CanvasWidth, CanvasHeight);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setAttribute(Qt::WA_TranslucentBackground);
        picture->hide();
        connect(picture, &PictureLabel::clicked, &session_, &EditorSession::closeKeyEditor);
        return picture;
    };
    outline18_ = outline(QStringLiteral("Image418"));
    outline30_ = outline(QStringLiteral("Image430"));

    // The array index is not the label number: kotei_[0] stands for fixed label 7. The click
    // handler therefore captures the number from the table.
    for (size_t i = 0; i < kotei_.size(); ++i) {
        kotei_[i] = new FixedCaptionLabel(canvas_);
        kotei_[i]->setObjectName(QStringLiteral("Kotei") + twoDigits(static_cast<int>(i) + 1));
        connect(kotei_[i], &FixedCaptionLabel::clicked, this,
                [this, label = FixedCaptionPlaces[i].label] { session_.selectFixedCaption(label); });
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

    // The caption is a child of its panel, so hiding the panel hides both. It covers all but a
    // one-pixel edge on three sides, which is why clicks are taken from the caption. The handlers
    // pass the position, not the key number.
    for (int p = 1; p <= KeyCount; ++p) {
        auto* panel = new KeyPanel(canvas_);
        panel->setObjectName(QStringLiteral("Panel") + twoDigits(p));
        panel->setGeometry(QRect(keyCellPosition(p), QSize(67, 27)));
        auto* caption = new KeyCaption(panel);
        caption->setObjectName(QStringLiteral("Label") + twoDigits(p) + QLatin1Char('1'));
        caption->setGeometry(1, 1, 65, 26);
        connect(caption, &KeyCaption::clicked, this, [this, p] { session_.selectKey(p); });
        connect(caption, &KeyCaption::doubleClicked, this, [this, p] { session_.editKey(p); });
        panels_[static_cast<size_t>(p - 1)] = panel;
        captions_[static_cast<size_t>(p - 1)] = caption;
    }

    // The catchers sit before and after the edit box in the focus chain: Tab out of the box
    // lands on one of them, which moves the editor on.
    backwardCatcher_ = new FocusCatcher(canvas_);
    backwardCatcher_->setObjectName(QStringLiteral("Memo32"));
    backwardCatcher_->setGeometry(0, 0, 0, 0);
    connect(backwardCatcher_, &FocusCatcher::entered, this, [this] { session_.moveEditor(false); });
    // The geometry is only a start: editBoxAt_ stays 0 until placeEditBox runs, so the first
    // showSelection with a key selected moves the box there.
    editBox_ = new KeyMemo(canvas_);
    editBox_->setGeometry(QRect(keyMemoPosition(1), QSize(66, 34)));
    editBox_->hide();
    connect(editBox_, &KeyMemo::focusLost, this, [this] { session_.commitKeyText(typedLines()); });
    connect(editBox_, &KeyMemo::refusedCharacter, this, [this](const QString& character) {
        QToolTip::showText(editBox_->mapToGlobal(QPoint(0, editBox_->height())),
                           QStringLiteral("「%1」はキーに使えない文字です。").arg(character), editBox_);
    });
    forwardCatcher_ = new FocusCatcher(canvas_);
    forwardCatcher_->setObjectName(QStringLiteral("Memo31"));
    forwardCatcher_->setGeometry(0, 0, 0, 0);
    connect(forwardCatcher_, &FocusCatcher::entered, this, [this] { session_.moveEditor(true); });

    sheetArea_->setWidget(canvas_);
    // Must follow setWidget, because a scroll bar clamps its value to its range. The range ends at
    // 880 - 613 = 267, so the sheet opens scrolled to its bottom.
    sheetArea_->verticalScrollBar()->setValue(SheetAreaStartScroll);
}

void SheetView::connectSession()
{
    EditorSession* s = &session_;
    connect(s, &EditorSession::keyChanged, this, &SheetView::showKey);
    connect(s, &EditorSession::keysChanged, this, &SheetView::showAllKeys);
    connect(s, &EditorSession::selectionChanged, this, &SheetView::showSelection);
    connect(s, &EditorSession::headerChanged, this, &SheetView::showSheetHeader);
    connect(s, &EditorSession::layoutChanged, this, &SheetView::showPhoneLayout);
    connect(s, &EditorSession::fixedCaptionsChanged, this, &SheetView::showFixedLabels);
    connect(s, &EditorSession::pictureChanged, this, &SheetView::showPicture);
    connect(s, &EditorSession::editorOpened, this, &SheetView::openEditBox);
    connect(s, &EditorSession::editorClosed, this, &SheetView::closeEditBox);
    connect(settings_, &SheetSettings::phoneTypeChosen, s, &EditorSession::choosePhoneType);
    connect(settings_, &SheetSettings::placementChosen, s, &EditorSession::choosePlacement);
    connect(settings_, &SheetSettings::nameLeft, s, &EditorSession::storeSheetName);
    connect(settings_, &SheetSettings::editorClosingGesture, s, &EditorSession::closeKeyEditor);
    connect(settings_, &SheetSettings::keyFontNameEdited, s, &EditorSession::setKeyFontName);
    connect(settings_, &SheetSettings::keyFontSizeEdited, s, &EditorSession::setKeyFontSize);
    connect(settings_, &SheetSettings::fixedFontNameEdited, s, &EditorSession::setFixedFontName);
    connect(settings_, &SheetSettings::fixedFontSizeEdited, s, &EditorSession::setFixedFontSize);
    // Radio numbers 1 to 3 set the horizontal alignment and 4 to 6 the vertical one: 5 becomes
    // Vertical[1], the centre. Other numbers are ignored.
    connect(settings_, &SheetSettings::alignmentChosen, s, [s](int n) {
        static constexpr TextAlignment Horizontal[] = {TextAlignment::LeftJustify, TextAlignment::Center,
                                                       TextAlignment::RightJustify};
        static constexpr TextLayout Vertical[] = {TextLayout::Top, TextLayout::Center, TextLayout::Bottom};
        if (n >= 1 && n <= 3)
            s->setKeyAlignment(Horizontal[n - 1]);
        else if (n >= 4 && n <= 6)
            s->setKeyLayout(Vertical[n - 4]);
    });
}

// Finds the widget through the place table, so label 9 returns kotei_[2]. A number that is not in
// the table gives null.
FixedCaptionLabel* SheetView::fixedCaption(int label) const
{
    for (size_t i = 0; i < FixedCaptionPlaces.size(); ++i)
        if (FixedCaptionPlaces[i].label == label)
            return kotei_[i];
    return nullptr;
}

// The range check is needed for callers too: selectedLookAt_ is 0 before the first selection, and
// panel(0) would index far outside the array.
void SheetView::setKeyLook(int p, bool selected)
{
    if (KeyCount < p || p < 1)
        return;
    panel(p)->setSelectedLook(selected);
}

// Turns position p into key number n; with an offset of 6, for example, position 7 shows keys[1].
// Positions without a key are left as they are. The edit box and the settings group are refreshed
// as well when they concern this key, so one keyChanged signal updates every place it appears.
void SheetView::showKey(int p)
{
    const DocumentState& s = session_.state();
    const int n = p - s.keyNumberOffset;
    if (n <= 0 || n > KeyCount || p < 1 || p > KeyCount)
        return;
    const KeyCell& k = doc().sheet().keys[n];
    panel(p)->setColor(toQColor(k.backColor));
    KeyCaption* label = caption(p);
    label->setText(keyDisplayText(k));
    label->setAlignment(horizontal(k.alignment) | vertical(k.layout));
    label->setTextColor(toQColor(k.textColor));
    label->setFont(keyFont(k.fontName, k.fontSize, k.fontStyle));
    showKeyFit(p, checkKeyFit(k, p, PaperCheckDpi));
    if (p == editBoxAt_)
        dressEditBox(p);
    if (p == s.currentKey)
        settings_->showSelectedKey(n, &k);
}

void SheetView::showKeyFit(int p, const KeyFit& fit)
{
    // The screen cell is smaller than the paper's: the number says what the cell cannot show.
    QLabel* number = numberLabel(p);
    // The colour is set in both cases, so a number turned red goes back to the canvas's text
    // colour once the text fits.
    QPalette palette = number->palette();
    palette.setColor(QPalette::WindowText, fit.fits() ? canvas_->palette().color(QPalette::WindowText) : QColor(Qt::red));
    number->setPalette(palette);
    const QString tip = keyFitToolTip(fit);
    number->setToolTip(tip);
    caption(p)->setToolTip(tip);
}

// Has no range check of its own: p minus the offset must be 1 to KeyCount, which showKey and
// placeEditBox check before calling.
void SheetView::dressEditBox(int p)
{
    const KeyCell& k = doc().sheet().keys[p - session_.state().keyNumberOffset];
    editBox_->setFont(keyFont(k.fontName, k.fontSize, k.fontStyle));
    QPalette pal = editBox_->palette();
    pal.setColor(QPalette::Base, toQColor(k.backColor));
    pal.setColor(QPalette::Text, toQColor(k.textColor));
    editBox_->setPalette(pal);
    QTextOption option = editBox_->document()->defaultTextOption();
    // Only the horizontal alignment is carried over; the key's vertical layout is not applied to
    // the box.
    option.setAlignment(horizontal(k.alignment));
    editBox_->document()->setDefaultTextOption(option);
    // A format change leaves the text where it is, and the cursor with it.
    if (editBox_->toPlainText() != keyDisplayText(k)) {
        editBox_->setPlainText(keyDisplayText(k));
        editBox_->moveCursor(QTextCursor::Start);
    }
}

void SheetView::placeEditBox(int p)
{
    // Recorded even when the position has no key. The box then moves but keeps its former look and
    // text.
    editBoxAt_ = p;
    editBox_->setObjectName(QStringLiteral("Memo") + QString::number(p));
    editBox_->move(keyMemoPosition(p));
    const int n = p - session_.state().keyNumberOffset;
    if (n >= 1 && n <= KeyCount)
        dressEditBox(p);
}

// Positions the phone type does not show are skipped and keep their old contents, so they need a
// new pass when a change of type reveals them.
void SheetView::showAllKeys()
{
    const PhoneType type = doc().sheet().phoneType;
    for (int p = 1; p <= KeyCount; ++p)
        if (isPositionVisible(type, p))
            showKey(p);
}

// Takes the selected look off the old cell before giving it to the new one. An open edit box is
// not moved here; opening and closing it have their own signals.
void SheetView::showSelection()
{
    const DocumentState& s = session_.state();
    if (selectedLookAt_ != s.currentKey)
        setKeyLook(selectedLookAt_, false);
    setKeyLook(s.currentKey, true);
    selectedLookAt_ = s.currentKey;
    // The closed box waits on the selected key, ready for the tool bar to read it.
    if (editBox_->isHidden() && editBoxAt_ != s.currentKey)
        placeEditBox(s.currentKey);
    const int n = s.currentKey - s.keyNumberOffset;
    const Sheet& sheet = doc().sheet();
    // Null tells the settings group that the selected position has no key.
    settings_->showSelectedKey(n, n >= 1 && n <= KeyCount ? &sheet.keys[n] : nullptr);
    if (FixedLabelCount >= s.currentFixedLabel && s.currentFixedLabel >= 1)
        settings_->showFixedCaptionTitle(sheet.fixedLabels[s.currentFixedLabel]);
}

void SheetView::showSheetHeader()
{
    settings_->showHeader(session_.state().currentSheet, doc().sheet());
}

void SheetView::showPhoneLayout()
{
    // Only the look is cleared; selectedLookAt_ keeps its value. The next showSelection sets the
    // look again even if the selected key is unchanged.
    setKeyLook(selectedLookAt_, false);
    const bool thirty = doc().sheet().phoneType == PhoneType::Buttons30;
    showOutline(thirty ? outline30_ : outline18_, thirty ? PhoneType::Buttons30 : PhoneType::Buttons18);
    (thirty ? outline18_ : outline30_)->hide();
    for (int p = 1; p <= KeyCount; ++p) {
        const bool inMiddle = p >= FirstPosition18 && p <= LastPosition18;
        // A middle cell keeps its visibility: it may be hidden under the open edit box.
        if (!inMiddle)
            panel(p)->setVisible(thirty);
        // The smaller phone uses only the middle positions and counts them from six lower:
        // position 10 reads 10 on the thirty-button phone and 04 on the other.
        numberLabel(p)->setVisible(thirty || inMiddle);
        if (thirty || inMiddle)
            numberLabel(p)->setText(twoDigits(thirty ? p : p - 6));
    }
    settings_->showPhoneType(thirty ? PhoneType::Buttons30 : PhoneType::Buttons18);
}

void SheetView::showOutline(PictureLabel* picture, PhoneType type)
{
    // Made when first needed: most sessions never show the other phone type.
    if (picture->picture().isNull())
        picture->setPicture(phoneOutlineDrawing(type));
    picture->show();
}

void SheetView::showFixedLabels()
{
    const Sheet& sheet = doc().sheet();
    const int selected = session_.state().currentFixedLabel;
    if (FixedLabelCount >= selected && selected >= 1) {
        settings_->showFixedCaptionFont(sheet.fixedLabels[selected]);
        settings_->showFixedCaptionTitle(sheet.fixedLabels[selected]);
    }
    for (size_t i = 0; i < FixedCaptionPlaces.size(); ++i) {
        const FixedCaptionPlace& place = FixedCaptionPlaces[i];
        const FixedLabel& l = sheet.fixedLabels[place.label];
        FixedCaptionLabel* label = kotei_[i];
        label->setText(cp932::toDisplay(l.text));
        label->setFont(keyFont(l.fontName, l.fontSize, l.fontStyle));
        label->setTextColor(toQColor(l.textColor));
        // Must come after text and font are set, since the position below is worked out from the
        // resulting size.
        label->adjustSize();
        // An empty caption counts as zero wide, so its left edge sits on the centre. For the place
        // {7, 813, 60}, a text 51 wide and 14 high goes to x = 60 - 26 = 34 and y = 813 - 14 =
        // 799.
        const QSize size = label->text().isEmpty() ? QSize(0, label->height()) : label->size();
        label->move(place.centre - halfRoundedToEven(size.width()), place.bottom - size.height());
        label->setFramed(place.label == selected);
    }
}

void SheetView::showPicture(const QImage& picture)
{
    // The same picture again (the blank one, mostly) needs no new pixmap.
    if (picture.cacheKey() == shownPicture_)
        return;
    // The cache key identifies the image's contents without comparing pixels; an image that has
    // been modified gets a new key.
    shownPicture_ = picture.cacheKey();
    picture_->setPixmap(QPixmap::fromImage(picture));
}

// Expects p to be the selected position, as the text comes from selectedKey(). The cell is hidden
// while the box stands in its place, and closeEditBox shows it again.
void SheetView::openEditBox(int p)
{
    panel(p)->hide();
    if (editBoxAt_ != p)
        placeEditBox(p);
    editBox_->clear();
    editBox_->show();
    editBox_->setFocus(Qt::OtherFocusReason);
    // Filled with exactly the key's display text, so typedLines reports nothing until the user
    // changes something.
    editBox_->setPlainText(keyDisplayText(session_.selectedKey()));
    editBox_->moveCursor(QTextCursor::Start);
    sheetArea_->ensureWidgetVisible(editBox_, 0, 0);
}

// The commit reads the box through typedLines, so its text and editBoxAt_ must still belong to
// this key when the focus leaves. The box is therefore neither cleared nor moved here.
void SheetView::closeEditBox(int p)
{
    panel(p)->show();
    // A focused box hands the focus to the sheet area, so that the focus does not wander into a
    // catcher; losing it commits the box's text.
    if (editBox_->hasFocus())
        sheetArea_->setFocus(Qt::OtherFocusReason);
    editBox_->hide();
}

std::pair<QString, QString> SheetView::editorLines() const
{
    // value() gives an empty string for a line that does not exist, so a box with fewer than two
    // lines needs no special case. An empty line followed by ABC comes back as ABC and an empty
    // second line.
    const QStringList lines = editBox_->layoutLines();
    const QString a = lines.value(0);
    const QString b = lines.value(1);
    if (!a.isEmpty())
        return {a, b};
    return {b, QString()};
}

std::optional<KeyLines> SheetView::typedLines() const
{
    // A box standing on another position says nothing about the selected key.
    if (editBoxAt_ != session_.state().currentKey)
        return std::nullopt;
    if (editBox_->toPlainText() == keyDisplayText(session_.selectedKey()))
        return std::nullopt;
    const auto [first, second] = editorLines();
    const auto line1 = cp932::encode(first);
    const auto line2 = cp932::encode(second);
    // One line that cannot be encoded rejects both, so a key is never given half of what was
    // typed.
    if (!line1 || !line2)
        return std::nullopt;
    return KeyLines{*line1, *line2};
}

QList<QWidget*> SheetView::focusStops() const
{
    QList<QWidget*> stops{sheetArea_, backwardCatcher_};
    // isHidden asks whether the box itself was hidden, so the answer does not depend on the window
    // already being on screen.
    if (!editBox_->isHidden())
        stops << editBox_;
    stops << forwardCatcher_;
    return stops + settings_->focusStops();
}

} // namespace cs
