// Message boxes with the program's fixed texts, icons, titles and buttons. Every question and
// message of the program goes through this interface; main passes the Qt boxes, tests a script.
#pragma once

#include <QString>

namespace cs {

enum class Answer { Ok, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;
    // "確認" with OK and キャンセル.
    virtual Answer confirmOkCancel(const QString& text) = 0;
    // "確認" with はい(&Y) and いいえ(&N); Escape answers No.
    virtual Answer confirmYesNo(const QString& text) = 0;
    // "確認" with はい(&Y), いいえ(&N) and キャンセル; Escape answers Cancel.
    virtual Answer confirmYesNoCancel(const QString& text) = 0;
    // "警告" with OK and キャンセル.
    virtual Answer warningOkCancel(const QString& text) = 0;
    // "警告" with OK.
    virtual void warning(const QString& text) = 0;
    // "エラー" with OK.
    virtual void error(const QString& text) = 0;
    // "情報" with OK.
    virtual void information(const QString& text) = 0;
    // The one plain box: no icon, an empty title, OK.
    virtual void plain(const QString& text) = 0;
    // The general error box for faults a command does not handle itself, titled "カードスクライバ".
    virtual void applicationError(const QString& text) = 0;
};

} // namespace cs
