/*
 * Words file errors for the user: errno values are grouped into a few Japanese messages, and
 * describe adds a line number where one is known.
 */
#include "fileerror.h"

#include <cerrno>
#include <cstring>

namespace cs {

QString FileError::describe() const
{
    if (line <= 0)
        return message;
    return QStringLiteral("%1 (%2 行目)").arg(message).arg(line);
}

QString notANumberText()
{
    return QStringLiteral("入力値が数値ではありません");
}

QString systemErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return QStringLiteral("ファイルが見つかりません");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("ファイルへのアクセスが拒否されました");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクがいっぱいです");
    case EISDIR:
        return QStringLiteral("ファイル名が正しくありません (フォルダです)");
    case ENOTDIR:
        return QStringLiteral("パスが見つかりません");
    case ENAMETOOLONG:
    case EINVAL:
        return QStringLiteral("ファイル名、ディレクトリ名、またはボリューム ラベルの構文が間違っています");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルはほかのプロセスによって使用されています");
    case EIO:
        return QStringLiteral("入出力エラーが発生しました");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    default:
        // Values without a wording of their own keep the system's text in brackets, so that the
        // cause is not lost.
        return QStringLiteral("入出力エラーが発生しました (%1)").arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
    }
}

} // namespace cs
