#pragma once

#include "boardstate.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <optional>

// A cell by position: column c from the left (column 0 carries the Y numbers),
// row r from the top (the bottom row carries the X numbers).
struct Cell {
    int c = 0;
    int r = 0;
    friend bool operator==(Cell a, Cell b) { return a.c == b.c && a.r == b.r; }
};

// A cell by its coordinates on the axes.
struct Coords {
    int X = 0;
    int Y = 0;
    friend bool operator==(Coords a, Coords b) { return a.X == b.X && a.Y == b.Y; }
};

namespace geometry
{

Coords coordsOfCell(const BoardState& s, Cell cell);
Cell cellOfCoords(const BoardState& s, Coords p);

// The cell that holds pixel p of the board image. The image's last pixel column and
// row (the closing frame lines) give column BoardCols and row BoardRows.
Cell cellAtPixel(const BoardState& s, QPoint p);

// The cells a picture can stand on: X in 1 .. BoardCols - 1 and Y in 1 .. BoardRows - 1,
// never beyond Board's 256 x 256 (whether it is read by cell or by coordinates). The
// Y-label column, the X-label row and the closing frame lines are none. The test is
// on the values alone, so any number a child types can be tested.
bool isPlayable(const BoardState& s, Coords p);
bool isPlayable(const BoardState& s, Cell cell);
// Every playable cell, X by X and, within each X, Y upwards from 1.
QVector<Coords> playableCells(const BoardState& s);
// The playable cell under pixel p of the board image, if p lies on one.
std::optional<Coords> playableCellAt(const BoardState& s, QPoint p);
// The playable cell nearest to p: each coordinate held in its range (1 on a board
// without a playable cell).
Coords nearestPlayable(const BoardState& s, Coords p);

// The cell's square including the grid lines it shares with its neighbours:
// from (33c, 33r) to (33c + 33, 33r + 33), both ends included.
QRect cellBounds(const BoardState& s, Cell cell);
// The 32 x 32 inside of the cell, free of grid lines.
QRect cellInside(const BoardState& s, Cell cell);

// The board image: one pixel more than its cells in each direction.
QSize boardImageSize(const BoardState& s);
// The picture strip: one cell wide, one place per picture, plus the closing line.
QSize stripImageSize(const BoardState& s);
// The strip place (0-based) that pixel row y lies in.
int stripPlaceAt(const BoardState& s, int y);
// A strip place's square with the lines above and below it, as cellBounds on the board.
QRect stripPlaceBounds(const BoardState& s, int place);

}
