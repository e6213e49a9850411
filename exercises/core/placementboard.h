#pragma once

#include "boardstate.h"
#include "geometry.h"

#include <QImage>
#include <QPoint>
#include <QVector>
#include <optional>

// Board[X][Y] of the picture-placement board: 0 empty, k picture k, -1 erased.
namespace placement
{

// The strip place (0-based picture index) that a press at pixel row py chooses:
// py div CellHeight. The strip's closing line at the bottom (py = PictureCount * 33)
// and rows outside the strip lie on no place of the task and choose nothing.
std::optional<int> stripPictureAt(const BoardState& s, int py);

// True when picture number v stands anywhere in Board[0..BoardCols][0..BoardRows],
// both ends included: the whole board and one column and row beyond it.
bool IsPicturePlaced(const BoardState& s, int v);

enum class PressButton { Left, Right, Middle, Other };

enum class PressOutcome {
    // Not on a playable cell, a button that does nothing, or no picture chosen yet.
    Ignored,
    // The chosen picture already stands on the board; nothing changed.
    AlreadyPlaced,
    Placed,
    Erased,
};

// What a press did to Board: the rules change the model and say what changed; the
// window paints the board from the model and updates what depends on the change.
struct BoardChange {
    PressOutcome outcome = PressOutcome::Ignored;
    Coords cell;
    // Board[X][Y] before and after the change.
    int before = 0;
    int after = 0;

    bool changed() const { return outcome == PressOutcome::Placed || outcome == PressOutcome::Erased; }
    // The pictures that came onto the board or left it: their rows' verdicts no longer hold.
    QVector<int> movedPictures() const;
};

// Puts picture number `picture` on the cell: Board[X][Y] := picture, replacing
// whatever picture stood there. Refused while the picture stands anywhere on the board.
BoardChange placePicture(BoardState& s, Coords cell, int picture);

// Erases the cell: Board[X][Y] := -1.
BoardChange eraseCell(BoardState& s, Coords cell);

// A press on the board at pixel p: the left button places the chosen picture
// (picture is its number, SelectedPicture + 1), the right and the middle button
// erase. Presses off the playable cells (geometry::playableCellAt) change nothing,
// and so does a left press while pictureChosen is false.
BoardChange pressBoard(BoardState& s, QPoint p, PressButton button, bool pictureChosen, int picture);
// The same press on a playable cell given by its coordinates, as the keyboard makes it.
BoardChange pressCell(BoardState& s, Coords cell, PressButton button, bool pictureChosen, int picture);

// The keyboard's cell moved by (dx, dy) in coordinates, held on the playable cells.
Coords stepCursor(const BoardState& s, Coords at, int dx, int dy);

}
