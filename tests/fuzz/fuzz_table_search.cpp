// Feeds arbitrary columns, cursor rows and search texts to the coordinate
// table's column search and compares each hit with a plain scan written here
// from the rule: rows after the current one, then from the top up to and
// including the current one; a hit is a cell whose text begins with the
// searched text, the letters a-z and A-Z compared without case.
#include "tablesearch.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

char16_t upperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool begins(const QString& cell, const QString& text)
{
    const QString head = cell.left(text.size());
    if (head.size() != text.size())
        return false;
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (upperAscii(head[i].unicode()) != upperAscii(text[i].unicode()))
            return false;
    }
    return true;
}

int reference(const QStringList& column, int currentRow, const QString& text)
{
    const int count = int(column.size());
    std::vector<int> order;
    for (int row = currentRow + 1; row <= count - 1; ++row)
        order.push_back(row);
    for (int row = 0; row <= currentRow; ++row)
        order.push_back(row);
    for (const int row : order) {
        // Rows outside the table hold nothing that could be found.
        if (row >= 0 && row < count && begins(column[row], text))
            return row;
    }
    return -1;
}

}

// Input: the first byte picks the cursor row (-3 ... count + 3), the rest is
// UTF-8 text split at '\n': the searched text first, then the cells.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QStringList parts = all.split(QLatin1Char('\n'));
    const QString text = parts.takeFirst();
    const QStringList& column = parts;
    const int count = int(column.size());
    const int currentRow = int(data[0]) % (count + 7) - 3;

    const int hit = tablesearch::findInColumn(column, currentRow, text);
    const int expected = reference(column, currentRow, text);
    if (hit != expected) {
        std::fprintf(stderr, "column search disagreement: row %d, text \"%s\", %d cells: got %d, expected %d\n",
            currentRow, text.toUtf8().constData(), count, hit, expected);
        __builtin_trap();
    }
    if (hit >= 0 && !tablesearch::startsWithFolded(column[hit], text))
        __builtin_trap();
    return 0;
}
