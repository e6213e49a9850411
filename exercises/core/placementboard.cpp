#include "placementboard.h"

#include "canvas.h"

namespace placement
{

namespace
{
bool onBoardTable(const BoardState& s, Coords p)
{
    const int side = int(s.Board.size());
    return p.X >= 0 && p.X < side && p.Y >= 0 && p.Y < side;
}
}

std::optional<int> stripPictureAt(const BoardState& s, int py)
{
    if (py < 0 || s.CellHeight <= 0)
        return std::nullopt;
    const int index = py / s.CellHeight;
    if (index >= s.PictureCount)
        return std::nullopt;
    return index;
}

std::optional<Coords> dataCellAt(const BoardState& s, QPoint p)
{
    if (p.x() < 0 || p.y() < 0 || s.CellWidth <= 0 || s.CellHeight <= 0)
        return std::nullopt;
    const Coords at = geometry::coordsOfCell(s, Cell { p.x() / s.CellWidth, p.y() / s.CellHeight });
    if (at.X < 1 || at.X > s.BoardCols - 1 || at.Y < 1 || at.Y > s.BoardRows - 1 || !onBoardTable(s, at))
        return std::nullopt;
    return at;
}

bool IsPicturePlaced(const BoardState& s, int v)
{
    const int last = int(s.Board.size()) - 1;
    const int lastA = qMin(s.BoardCols, last);
    const int lastB = qMin(s.BoardRows, last);
    for (int a = 0; a <= lastA; ++a)
        for (int b = 0; b <= lastB; ++b)
            if (s.Board[a][b] == v)
                return true;
    return false;
}

PressOutcome placePicture(BoardState& s, Canvas& board, Coords cell, int picture, const QImage& bitmap)
{
    if (!onBoardTable(s, cell))
        return PressOutcome::Ignored;
    if (IsPicturePlaced(s, picture))
        return PressOutcome::AlreadyPlaced;
    const Cell at = geometry::cellOfCoords(s, cell);
    board.copyImage(at.c * s.CellWidth + 1, at.r * s.CellHeight + 1, bitmap);
    s.Board[cell.X][cell.Y] = picture;
    return PressOutcome::Placed;
}

PressOutcome eraseCell(BoardState& s, Canvas& board, Coords cell)
{
    if (!onBoardTable(s, cell))
        return PressOutcome::Ignored;
    const Cell at = geometry::cellOfCoords(s, cell);
    board.Pen.Style = PenStyle::Clear;
    board.Rectangle(
        at.c * s.CellWidth + 1, at.r * s.CellHeight + 1, (at.c + 1) * s.CellWidth + 1, (at.r + 1) * s.CellHeight + 1);
    s.Board[cell.X][cell.Y] = -1;
    return PressOutcome::Erased;
}

PressOutcome pressBoard(
    BoardState& s, Canvas& board, QPoint p, PressButton button, bool pictureChosen, int picture, const QImage& bitmap)
{
    const std::optional<Coords> cell = dataCellAt(s, p);
    if (!cell)
        return PressOutcome::Ignored;
    switch (button) {
    case PressButton::Left:
        if (!pictureChosen)
            return PressOutcome::Ignored;
        return placePicture(s, board, *cell, picture, bitmap);
    case PressButton::Right:
    case PressButton::Middle:
        return eraseCell(s, board, *cell);
    case PressButton::Other:
        break;
    }
    return PressOutcome::Ignored;
}

}
