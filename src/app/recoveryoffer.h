// At start-up: the work an instance that is gone left unsaved, offered back to the user one copy
// at a time, newest first, until one is restored.
#pragma once

#include <QString>

namespace cs {

class EditorSession;
class Prompts;
class RecoveryCopy;

extern const QString RestoreQuestion;

// Yes restores the copy as the current book and writes it at once as this instance's own copy
// before the old one goes; No removes the copy. A damaged copy is reported and set aside.
// Returns whether a book was restored.
bool offerRecovery(EditorSession& session, RecoveryCopy& ownCopy, Prompts& prompts, const QString& folder);

} // namespace cs
