/*
 * Splits a byte buffer into records and cells in one forward pass, and writes single cells back
 * with the quoting that this pass takes off. Each turn of the parser's loop reads either a quoted
 * stretch or a plain run; two small closures then finish the cell or the record. Nothing is kept
 * between calls.
 */
#include "csvtable.h"

#include <cstring>

namespace cs::csv {

Table parse(QByteArrayView text)
{
    Table table;
    const char* p = text.data();
    const char* const end = p + text.size();
    Record record;
    QByteArray cell;
    bool cellStarted = false;  // something of this record has been read, even an empty cell
    auto endCell = [&] {
        record.push_back(std::move(cell));
        cell = QByteArray();
    };
    auto endRecord = [&] {
        endCell();
        table.records.push_back(std::move(record));
        record = Record();
        cellStarted = false;
    };
    while (p < end) {
        // A quote opens a quoted cell only while the cell is still empty, so in ab"c it stays a
        // character.
        if (*p == '"' && cell.isEmpty()) {
            // A quoted cell runs to the quote that is not doubled.
            const int row = static_cast<int>(table.records.size()) + 1;
            const int column = static_cast<int>(record.size()) + 1;
            ++p;
            bool closed = false;
            while (p < end) {
                const char* quote = static_cast<const char*>(memchr(p, '"', static_cast<size_t>(end - p)));
                if (!quote) {
                    cell.append(p, end - p);
                    p = end;
                    break;
                }
                cell.append(p, quote - p);
                p = quote + 1;
                if (p < end && *p == '"') {
                    cell.append('"');
                    ++p;
                    continue;
                }
                closed = true;
                break;
            }
            if (!closed) {
                table.unclosedQuote = ParseError{row, column};
                // The cut-off cell and its record still go into the table, with unclosedQuote set
                // beside them.
                endRecord();
                return table;
            }
            cellStarted = true;
            // The cell stays open after its closing quote: "ab"cd followed by a comma becomes the
            // one cell abcd.
            continue;
        }
        // An unquoted run up to the next separator or line end.
        const char* q = p;
        while (q < end && *q != ',' && *q != '\r' && *q != '\n')
            ++q;
        cell.append(p, q - p);
        cellStarted = true;
        p = q;
        if (p == end)
            break;
        if (*p == ',') {
            endCell();
            ++p;
            continue;
        }
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        ++p;
        endRecord();
    }
    // The text "a," leaves one cell in record and still needs its empty second one; "a" with a
    // line end leaves nothing, so no empty record follows.
    if (cellStarted || !record.empty())
        endRecord();
    return table;
}

void appendCell(QByteArray& out, QByteArrayView cell)
{
    bool quote = false;
    for (char c : cell) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out.append(cell);
        return;
    }
    out.append('"');
    for (char c : cell) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

} // namespace cs::csv
