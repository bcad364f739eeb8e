// The session's formatting commands: each runs the key or caption command of the same name.
#include "session.h"

namespace cs {

// No signal is emitted in these methods: keyFormat_ is given the session as its SessionEvents, and
// what it announces there is turned into the session's signals.
void EditorSession::chooseKeyBackColor() { keyFormat_.chooseBackColor(); }
void EditorSession::chooseKeyTextColor() { keyFormat_.chooseTextColor(); }
void EditorSession::chooseKeyFont() { keyFormat_.chooseFont(); }
void EditorSession::setKeyFontName(const QString& text) { keyFormat_.setFontName(text); }
void EditorSession::setKeyFontSize(const QString& text) { keyFormat_.setFontSize(text); }
// Larger and smaller differ only in the sign, so a limit on the size belongs in stepFontSize,
// where it holds for both.
void EditorSession::enlargeKeyFont() { keyFormat_.stepFontSize(+1); }
void EditorSession::shrinkKeyFont() { keyFormat_.stepFontSize(-1); }
void EditorSession::toggleBold() { keyFormat_.toggleStyle(FontStyle::Bold); }
void EditorSession::toggleItalic() { keyFormat_.toggleStyle(FontStyle::Italic); }
void EditorSession::toggleUnderline() { keyFormat_.toggleStyle(FontStyle::Underline); }
void EditorSession::setKeyAlignment(TextAlignment alignment) { keyFormat_.setAlignment(alignment); }
void EditorSession::setKeyLayout(TextLayout layout) { keyFormat_.setLayout(layout); }
// These go through setKeyAlignment and setKeyLayout instead of calling keyFormat_ directly, so a
// change made in those two reaches these commands as well.
void EditorSession::alignLeft() { setKeyAlignment(TextAlignment::LeftJustify); }
void EditorSession::alignCenter() { setKeyAlignment(TextAlignment::Center); }
void EditorSession::alignRight() { setKeyAlignment(TextAlignment::RightJustify); }
void EditorSession::layoutTop() { setKeyLayout(TextLayout::Top); }
// The middle position is TextLayout::Center, a different type from the TextAlignment::Center of
// alignCenter.
void EditorSession::layoutMiddle() { setKeyLayout(TextLayout::Center); }
void EditorSession::layoutBottom() { setKeyLayout(TextLayout::Bottom); }

void EditorSession::selectFixedCaption(int label) { fixedCaptions_.select(label); }
void EditorSession::setFixedFontName(const QString& text) { fixedCaptions_.setFontName(text); }
void EditorSession::setFixedFontSize(const QString& text) { fixedCaptions_.setFontSize(text); }
void EditorSession::chooseFixedFont() { fixedCaptions_.chooseFont(); }
void EditorSession::chooseFixedTextColor() { fixedCaptions_.chooseColor(); }
FixedCaptionTexts EditorSession::fixedCaptionTexts() const { return fixedCaptions_.texts(); }
void EditorSession::setFixedCaptionTexts(const FixedCaptionTexts& texts) { fixedCaptions_.setTexts(texts); }
// Only asks for the captions to be shown again: bookChanged is not emitted, so the book is not
// marked unsaved.
void EditorSession::showFixedLabels() { emit fixedCaptionsChanged(); }

} // namespace cs
