/*
 * Draws the empty board and the picture strip onto a canvas the caller supplies, taking sizes from
 * the geometry functions and cell positions from the board state. Each drawing sets the control
 * size before its first stroke, because the surface takes its size then and keeps it. Pen, brush
 * and font settings carry over between calls, so the order of the steps matters.
 */
#include "drawboard.h"

#include "boardstate.h"
#include "canvas.h"
#include "geometry.h"
#include "imagelist.h"

namespace
{
// The height of the board's numbers, in points.
constexpr int NumberSize = 14;
}

void prepareBoardFace()
{
    Canvas scratch;
    scratch.setControlSize(QSize(16, 16));
    scratch.Font.setSize(NumberSize);
    scratch.TextOut(0, 0, QStringLiteral("0123456789"));
}

void drawEmptyBoard(Canvas& board, const BoardState& s)
{
    using namespace colors;
    const QSize imageSize = geometry::boardImageSize(s);
    const int imageWidth = imageSize.width();
    const int imageHeight = imageSize.height();
    board.setControlSize(imageSize);

    board.Pen.Color = clGray;
    board.Brush.Color = clWhite;
    board.Rectangle(0, 0, imageWidth, imageHeight);

    board.Pen.Style = PenStyle::Dot;
    // Both loops include the closing line, so the dots and their white gaps also run over the
    // solid frame drawn above.
    for (int c = 0; c <= s.BoardCols; ++c) {
        board.MoveTo(c * s.CellWidth, 0);
        // The lower end comes from the column count; the board is square at every level.
        board.LineTo(c * s.CellWidth, s.BoardCols * s.CellWidth);
    }
    for (int r = 0; r <= s.BoardRows; ++r) {
        board.MoveTo(0, r * s.CellHeight);
        board.LineTo(s.CellWidth * s.BoardCols, r * s.CellHeight);
    }

    board.Font.Color = clGreen;
    board.Font.setSize(NumberSize);
    for (int n = 1; n <= s.BoardCols - 1; ++n)
        board.TextOut(
            n * s.CellWidth + s.CellWidth / 2 - 4, s.BoardRows * s.CellHeight - s.CellHeight + 4, QString::number(n));

    board.Font.Color = clRed;
    // The label matches geometry's Y: with 10 rows of 33 pixels, k = 9 writes "1" at y = 297 - 16
    // - 12 = 269, in row 8, and 10 - 1 - 8 = 1.
    for (int k = s.BoardRows - 1; k >= 1; --k)
        board.TextOut(s.CellWidth / 2 - 4, k * s.CellHeight - s.CellHeight / 2 - 12, QString::number(s.BoardRows - k));

    // The axes come last because TextOut fills its box with the brush colour and could otherwise
    // cover them.
    board.Pen.Style = PenStyle::InsideFrame;
    board.Pen.Color = clBlack;
    board.MoveTo(s.CellWidth, 0);
    board.LineTo(s.CellWidth, s.BoardRows * s.CellHeight);
    board.MoveTo(0, s.BoardRows * s.CellHeight - s.CellHeight);
    board.LineTo(s.BoardCols * s.CellWidth, s.BoardRows * s.CellHeight - s.CellHeight);
}

int drawStrip(Canvas& strip, const BoardState& s, const ImageList& images, int width)
{
    const int stripHeight = geometry::stripImageSize(s).height();
    strip.setControlSize(QSize(width, stripHeight));
    strip.Pen.Style = PenStyle::Dot;
    strip.Rectangle(0, 0, width, stripHeight);
    for (int k = 0; k < s.PictureCount; ++k) {
        // The picture starts on the grid line's own pixel row, so the line is drawn after it to
        // stay on top.
        images.Draw(strip, 0, k * s.CellHeight, k);
        strip.MoveTo(0, k * s.CellHeight);
        strip.LineTo(width, k * s.CellHeight);
    }
    return stripHeight;
}
