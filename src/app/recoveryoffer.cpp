/*
 * Each leftover copy passes through read, question, then restore or removal, and the first one
 * restored ends the walk.
 */
#include "recoveryoffer.h"

#include "desktop/prompts.h"
#include "editor/recoverycopy.h"
#include "editor/recoveryleftovers.h"
#include "editor/session.h"

namespace cs {

const QString RestoreQuestion = QStringLiteral("前回終了時に保存されていない作業があります。復元しますか？");

namespace {

QString damagedText(const QString& why, const QString& asidePath)
{
    QString text = QStringLiteral("前回終了時の作業の復元用ファイルが壊れているため、復元できません。\n") + why;
    // An empty path means there is no new name to tell the user, so the message ends with the
    // reason.
    if (!asidePath.isEmpty())
        text += QStringLiteral("\n\nファイルは次の名前で残してあります。\n") + asidePath;
    return text;
}

} // namespace

bool offerRecovery(EditorSession& session, RecoveryCopy& ownCopy, Prompts& prompts, const QString& folder)
{
    std::vector<LeftoverCopy> copies = findLeftoverCopies(folder, ownCopy.id());
    for (LeftoverCopy& copy : copies) {
        SheetBook book;
        if (const auto why = copy.read(book)) {
            const QString aside = copy.setAside();
            prompts.error(damagedText(*why, aside));
            // A copy that cannot be read is never offered; the walk goes on to the next one.
            continue;
        }
        if (prompts.confirmYesNo(RestoreQuestion) != Answer::Yes) {
            copy.remove();
            continue;
        }
        session.restoreBook(std::move(book), copy.originalPath());
        // The old copy goes only once the work is safe in this instance's own.
        if (ownCopy.writeNow())
            copy.remove();
        // True even if writeNow failed, in which case the old copy stays on disk; the copies after
        // this one are neither read nor removed.
        return true;
    }
    return false;
}

} // namespace cs
