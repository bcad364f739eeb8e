// An input or output error of a file operation, with the message the user sees.
#pragma once

#include <QString>

namespace cs {

struct FileError {
    QString message;  // the platform's text, e.g. "ファイルへのアクセスが拒否されました"
    int line = 0;     // 1-based line of the file where reading stopped, 0 when not tied to a line

    // The message with the line number, for tools that report it.
    QString describe() const;
};

// Japanese text for an errno value, as the desktop would word it.
QString systemErrorText(int errnoValue);

// "入力値が数値ではありません": a number line that is not a number.
QString notANumberText();

} // namespace cs
