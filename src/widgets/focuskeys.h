// The keys that walk a window's controls as Tab and Shift+Tab do, in every dialog of the program
// and the main window alike: Down, Return and Enter to the next control, Up to the previous one.
#pragma once

class QKeyEvent;

namespace cs {

enum class FocusStep { None, Previous, Next };

FocusStep focusStep(const QKeyEvent& key);

} // namespace cs
