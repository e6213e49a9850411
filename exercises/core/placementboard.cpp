/*
 * Applies presses to the placement board and records what each did. pressBoard turns a pixel into
 * a playable cell, pressCell chooses the action by button, and placePicture or eraseCell writes
 * Board and fills in a BoardChange. From that record movedPictures derives the pictures concerned.
 */
#include "placementboard.h"

namespace placement
{

namespace
{
// Tests against the whole table, not the playable cells. Board's outer size bounds both X and Y,
// so the table must be square.
bool onBoardTable(const BoardState& s, Coords p)
{
    const int side = int(s.Board.size());
    return p.X >= 0 && p.X < side && p.Y >= 0 && p.Y < side;
}
}

std::optional<int> stripPictureAt(const BoardState& s, int py)
{
    // Negative rows are refused before any division, because -5 / 33 truncates to 0 and would
    // choose the first picture.
    if (py < 0 || s.CellHeight <= 0)
        return std::nullopt;
    const int index = geometry::stripPlaceAt(s, py);
    if (index >= s.PictureCount)
        return std::nullopt;
    return index;
}

bool IsPicturePlaced(const BoardState& s, int v)
{
    const int last = int(s.Board.size()) - 1;
    // The scan reaches one column and row beyond the board, so its ends are held at the table's
    // last index.
    const int lastA = qMin(s.BoardCols, last);
    const int lastB = qMin(s.BoardRows, last);
    for (int a = 0; a <= lastA; ++a)
        for (int b = 0; b <= lastB; ++b)
            if (s.Board[a][b] == v)
                return true;
    return false;
}

QVector<int> BoardChange::movedPictures() const
{
    QVector<int> pictures;
    // Erasing an already erased cell counts as a change, yet before and after are both -1 and no
    // picture moved. Placing 5 over 2 gives both numbers; erasing 3 gives only 3, since -1 is no
    // picture.
    if (!changed() || before == after)
        return pictures;
    for (const int v : { before, after })
        if (v > 0)
            pictures.append(v);
    return pictures;
}

BoardChange placePicture(BoardState& s, Coords cell, int picture)
{
    BoardChange change;
    change.cell = cell;
    if (!onBoardTable(s, cell))
        return change;
    // Both are set before the refusal below, so AlreadyPlaced reports the cell's unchanged value.
    change.before = change.after = s.Board[cell.X][cell.Y];
    // A placed picture must be erased before it can go elsewhere, which keeps each number on at
    // most one cell.
    if (IsPicturePlaced(s, picture)) {
        change.outcome = PressOutcome::AlreadyPlaced;
        return change;
    }
    s.Board[cell.X][cell.Y] = picture;
    change.after = picture;
    change.outcome = PressOutcome::Placed;
    return change;
}

BoardChange eraseCell(BoardState& s, Coords cell)
{
    BoardChange change;
    change.cell = cell;
    if (!onBoardTable(s, cell))
        return change;
    change.before = s.Board[cell.X][cell.Y];
    s.Board[cell.X][cell.Y] = -1;
    change.after = -1;
    change.outcome = PressOutcome::Erased;
    return change;
}

BoardChange pressCell(BoardState& s, Coords cell, PressButton button, bool pictureChosen, int picture)
{
    switch (button) {
    case PressButton::Left:
        if (!pictureChosen)
            break;
        return placePicture(s, cell, picture);
    case PressButton::Right:
    case PressButton::Middle:
        return eraseCell(s, cell);
    case PressButton::Other:
        break;
    }
    BoardChange ignored;
    ignored.cell = cell;
    return ignored;
}

BoardChange pressBoard(BoardState& s, QPoint p, PressButton button, bool pictureChosen, int picture)
{
    const std::optional<Coords> cell = geometry::playableCellAt(s, p);
    if (!cell)
        return {};
    return pressCell(s, *cell, button, pictureChosen, picture);
}

Coords stepCursor(const BoardState& s, Coords at, int dx, int dy)
{
    return geometry::nearestPlayable(s, Coords { at.X + dx, at.Y + dy });
}

}
