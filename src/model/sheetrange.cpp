/*
 * Turns sheet selections into lists of sheet numbers, from typed text, from a book's contents or
 * from two bounds. Typed text is checked strictly and refused whole at the first fault, while a
 * span is quietly cut to the sheets that exist. The functions keep no state between calls.
 */
#include "sheetrange.h"

#include <QRegularExpression>

namespace cs {

std::optional<QList<int>> parseSheetRange(const QString& text, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<QList<int>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("シートの範囲が空です（例: 1-5,8）"));
    // Three digits at most keep toInt from overflowing. "1-5" captures 1 and 5; "8" leaves the
    // second capture empty, so first and last are both 8.
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d{1,3})\\s*(?:-\\s*(\\d{1,3})\\s*)?$"));
    QList<int> sheets;
    bool seen[SheetCount + 1] = {};
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = part.match(piece);
        if (!m.hasMatch())
            return refuse(QStringLiteral("シートの範囲「%1」が読めません（例: 1-5,8）").arg(piece.trimmed()));
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        // Both ends must be in range before the loop below uses them as indexes into seen, whose
        // slot 0 stays unused.
        for (int n : {first, last}) {
            if (n < 1 || n > SheetCount)
                return refuse(QStringLiteral("シート番号 %1 は 1 から %2 の範囲にありません").arg(n).arg(SheetCount));
        }
        if (last < first)
            return refuse(QStringLiteral("シートの範囲「%1」が逆順です").arg(piece.trimmed()));
        for (int n = first; n <= last; ++n) {
            if (seen[n])
                return refuse(QStringLiteral("シート %1 が二度指定されています").arg(n));
            seen[n] = true;
            sheets << n;
        }
    }
    return sheets;
}

bool sheetInUse(const Sheet& sheet)
{
    if (!sheet.name.isEmpty())
        return true;
    for (int k = 1; k <= KeyCount; ++k) {
        if (!sheet.keys[k].line1.isEmpty() || !sheet.keys[k].line2.isEmpty())
            return true;
    }
    return false;
}

QList<int> sheetsInUse(const SheetBook& book)
{
    QList<int> sheets;
    for (int n = 1; n <= SheetCount; ++n) {
        if (sheetInUse(book.sheets[n]))
            sheets << n;
    }
    return sheets;
}

QList<int> sheetSpan(int first, int last)
{
    QList<int> sheets;
    // Clamped, so 0..3 gives 1, 2, 3; reversed bounds give an empty list.
    for (int n = std::max(1, first); n <= std::min(SheetCount, last); ++n)
        sheets << n;
    return sheets;
}

} // namespace cs
