/*
 * Paints a board by walking its table once over what drawEmptyBoard has laid down, so a cell
 * holding 0 needs no painting of its own.
 */
#include "boardpainting.h"

#include "boardstate.h"
#include "canvas.h"
#include "drawboard.h"
#include "geometry.h"
#include "imagelist.h"

void paintEntryBoard(Canvas& board, const BoardState& s, const ImageList& images)
{
    drawEmptyBoard(board, s);
    const int side = int(s.Board.size());
    for (int c = 0; c < s.BoardCols && c < side; ++c)
        for (int r = 0; r < s.BoardRows && r < side; ++r)
            if (s.Board[c][r] >= 1)
                images.Draw(board, c * s.CellWidth, r * s.CellHeight, s.Board[c][r] - 1);
}

void paintPlacementBoard(Canvas& board, const BoardState& s, const ImageList& images)
{
    drawEmptyBoard(board, s);
    for (const Coords at : geometry::playableCells(s)) {
        const int v = s.Board[at.X][at.Y];
        const QRect inside = geometry::cellInside(s, geometry::cellOfCoords(s, at));
        if (v >= 1) {
            board.copyImage(inside.left(), inside.top(), images.bitmapPicture(v - 1));
        } else if (v == -1) {
            // A clear pen fills up to one pixel short of the corner given.
            board.Pen.Style = PenStyle::Clear;
            // QRect::right() is left + width - 1: for an inside 32 pixels wide starting at 1 it
            // gives 32, the corner passed is 34, and the fill ends at pixel 32, just before the
            // grid line.
            board.Brush.Color = colors::clWhite;
            board.Rectangle(inside.left(), inside.top(), inside.right() + 2, inside.bottom() + 2);
        }
    }
}
