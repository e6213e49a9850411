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
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The last playable X and Y: the board's, held inside Board's 256 x 256 (a row r of
// the cell form is BoardRows - 1 - Y, so it stays inside too).
int lastPlayable(int dimension)
{
    return qMin(dimension - 1, 255);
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

bool isPlayable(const BoardState& s, Coords p)
{
    return p.X >= 1 && p.X <= lastPlayable(s.BoardCols) && p.Y >= 1 && p.Y <= lastPlayable(s.BoardRows);
}

bool isPlayable(const BoardState& s, Cell cell)
{
    // A row off the board is refused before Y is worked out from it: a row may be any
    // number a random source gives, and the subtraction must not overflow.
    return cell.r >= 0 && cell.r < s.BoardRows && isPlayable(s, coordsOfCell(s, cell));
}

QVector<Coords> playableCells(const BoardState& s)
{
    QVector<Coords> cells;
    for (int x = 1; x <= lastPlayable(s.BoardCols); ++x)
        for (int y = 1; y <= lastPlayable(s.BoardRows); ++y)
            cells.append(Coords { x, y });
    return cells;
}

std::optional<Coords> playableCellAt(const BoardState& s, QPoint p)
{
    const Cell cell = cellAtPixel(s, p);
    if (!isPlayable(s, cell))
        return std::nullopt;
    return coordsOfCell(s, cell);
}

Coords nearestPlayable(const BoardState& s, Coords p)
{
    return Coords { qBound(1, p.X, qMax(1, lastPlayable(s.BoardCols))),
        qBound(1, p.Y, qMax(1, lastPlayable(s.BoardRows))) };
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

QRect stripPlaceBounds(const BoardState& s, int place)
{
    return QRect(0, place * s.CellHeight, s.CellWidth, s.CellHeight + 1);
}

}
