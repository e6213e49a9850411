/*
 * Converts between board cells, axis coordinates and pixels, taking every size from the BoardState
 * passed in. Rows count down from the top while Y counts up from the bottom, so the conversions
 * flip the row.
 */
#include "geometry.h"

namespace geometry
{

namespace
{
// Integer division rounding towards minus infinity, so that pixels left of or
// above the image never land in column or row 0.
int floorDiv(int a, int b)
{
    if (b <= 0)
        return 0;
    const int q = a / b;
    // C++ division truncates towards zero: for -1 and 33, q is 0 with a remainder, so the result
    // becomes -1.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
}

Coords coordsOfCell(const BoardState& s, Cell cell)
{
    // With 6 rows, r = 4 gives Y = 1, and r = 5, the number row, gives 0.
    return { cell.c, s.BoardRows - 1 - cell.r };
}

Cell cellOfCoords(const BoardState& s, Coords p)
{
    return { p.X, s.BoardRows - 1 - p.Y };
}

Cell cellAtPixel(const BoardState& s, QPoint p)
{
    return { floorDiv(p.x(), s.CellWidth), floorDiv(p.y(), s.CellHeight) };
}

bool isPlayable(const BoardState& s, Cell cell)
{
    return cell.c >= 1 && cell.c <= s.BoardCols - 1 && cell.r >= 0 && cell.r <= s.BoardRows - 2;
}

QRect cellBounds(const BoardState& s, Cell cell)
{
    return QRect(cell.c * s.CellWidth, cell.r * s.CellHeight, s.CellWidth + 1, s.CellHeight + 1);
}

QRect cellInside(const BoardState& s, Cell cell)
{
    return QRect(cell.c * s.CellWidth + 1, cell.r * s.CellHeight + 1, s.CellWidth - 1, s.CellHeight - 1);
}

QSize boardImageSize(const BoardState& s)
{
    return QSize(s.BoardCols * s.CellWidth + 1, s.BoardRows * s.CellHeight + 1);
}

QSize stripImageSize(const BoardState& s)
{
    return QSize(s.CellWidth, s.CellHeight * s.PictureCount + 1);
}

int stripPlaceAt(const BoardState& s, int y)
{
    return floorDiv(y, s.CellHeight);
}

}
