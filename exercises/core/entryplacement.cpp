#include "entryplacement.h"

QVector<Cell> placeEntryPictures(BoardState& s, RandomSource& random)
{
    QVector<Cell> cells;
    const int boardSide = int(s.Board.size());
    if (s.PictureCount <= 0 || s.BoardCols < 2 || s.BoardRows < 2 || s.BoardCols > boardSide || s.BoardRows > boardSide
        || s.PictureCount > int(geometry::playableCells(s).size()))
        return cells;

    random.randomize();
    cells.reserve(s.PictureCount);
    for (int k = 1; k <= s.PictureCount; ++k) {
        int c = 0;
        int r = 0;
        do {
            c = 0;
            // A value outside the range asked for counts as a miss, so the board is
            // never indexed outside its cells.
            while (c <= 0 || c >= s.BoardCols)
                c = random.random(s.BoardCols);
            r = random.random(s.BoardRows - 1);
        } while (!geometry::isPlayable(s, Cell { c, r }) || s.Board[c][r] != 0);
        s.Board[c][r] = k;
        cells.append(Cell { c, r });
    }
    return cells;
}
