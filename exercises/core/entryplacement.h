#pragma once

#include "boardstate.h"
#include "geometry.h"
#include "randomsource.h"

#include <QVector>

// Places the pictures of a coordinate-entry task on a freshly cleared board.
// The source is seeded first; then for k = 1 ... PictureCount a column is drawn
// until it is not 0 (the Y labels), a row from 0 ... BoardRows - 2 (above the X
// labels), and both are drawn again, column first, while the cell is taken.
// Board[c][r] := k with r counted from the top. Returns the cells in picture order:
// element k - 1 is where picture k stands, drawn with its top-left corner at
// (c * CellWidth, r * CellHeight).
// Dimensions that leave no room for every picture place nothing.
QVector<Cell> placeEntryPictures(BoardState& s, RandomSource& random);
