/*
 * Picks a row by text prefix, testing rows in wrap-around order with one comparison that folds
 * ASCII letters only, so Cyrillic letters must match in case too.
 */
#include "tablesearch.h"

#include <algorithm>

namespace tablesearch
{

namespace
{

QChar foldAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - u'a' + u'A')) : c;
}

}

bool startsWithFolded(const QString& cellText, const QString& text)
{
    // Keeps at(i) in range below; an empty text passes and matches every cell.
    if (cellText.size() < text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (foldAsciiLetter(cellText.at(i)) != foldAsciiLetter(text.at(i)))
            return false;
    }
    return true;
}

int findInColumn(const QStringList& column, int currentRow, const QString& text)
{
    const int count = int(column.size());
    // Rows after the current one first, then from the top up to the current row, each at most once.
    const int firstStart = std::max(currentRow + 1, 0);
    for (int row = firstStart; row < count; ++row) {
        if (startsWithFolded(column.at(row), text))
            return row;
    }
    // For currentRow 2 of 5 rows the order is 3, 4, 0, 1, 2. A negative currentRow leaves this
    // range empty, the first loop having covered every row.
    const int secondEnd = std::min(currentRow, firstStart - 1);
    for (int row = 0; row <= secondEnd && row < count; ++row) {
        if (startsWithFolded(column.at(row), text))
            return row;
    }
    return -1;
}

}
