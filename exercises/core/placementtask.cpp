#include "placementtask.h"

void clearTaskRows(PlacementTable& table, int rows)
{
    for (int i = 0; i < rows; ++i) {
        table.setCellText(0, i, QStringLiteral("0"));
        table.setCellText(1, i, QStringLiteral("0"));
        table.setCellColor(0, i, colors::clWhite);
        table.setCellColor(1, i, colors::clWhite);
    }
}

namespace
{
// Draws from random(n) until the value is not 0. A value outside 1 .. n - 1 counts as
// a miss as well, so a source that misbehaves cannot put a pair off the board.
int drawNonZero(RandomSource& random, int n)
{
    int v = 0;
    while (v <= 0 || v >= n)
        v = random.random(n);
    return v;
}
}

void writeTaskList(const BoardState& s, RandomSource& random, PlacementTable& table)
{
    // Each new row has at most PictureCount - 1 earlier rows against it; while fewer
    // X (or Y) values are taken than exist, some pair is always accepted.
    if (s.PictureCount <= 0 || s.BoardCols < 2 || s.BoardRows < 2
        || s.PictureCount > qMax(s.BoardCols, s.BoardRows) - 1)
        return;

    random.randomize();
    const int x0 = random.random(s.PictureCount) + 1;
    const int y0 = random.random(s.PictureCount) + 1;
    table.setCellText(0, 0, QString::number(x0));
    table.setCellText(1, 0, QString::number(y0));

    random.randomize();
    for (int k = 1; k < s.PictureCount; ++k) {
        int x = 0;
        int y = 0;
        for (;;) {
            x = drawNonZero(random, s.BoardCols);
            y = drawNonZero(random, s.BoardRows);
            // The Y column is searched only when the X column has a hit.
            if (!table.findInColumn(0, QString::number(x)))
                break;
            if (!table.findInColumn(1, QString::number(y)))
                break;
        }
        table.setCellText(0, k, QString::number(x));
        table.setCellText(1, k, QString::number(y));
    }
}
