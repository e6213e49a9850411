/*
 * Turns a level into a painted exercise window. drawBoard sizes the window's BoardState, paints
 * the board and strip canvases and ends by handing the window a layout computed from those same
 * sizes. The layout functions are plain arithmetic without stored state, so layoutForLevel can
 * answer for a level with no window at hand.
 */
#include "drawboard.h"

#include "boardstate.h"
#include "canvas.h"
#include "geometry.h"
#include "imagelist.h"

WindowLayout layoutWindow(const LayoutDesign& d, QSize imageSize, int stripHeight)
{
    WindowLayout l;
    l.Image = QRect(d.imageTopLeft, imageSize);
    // Left plus width is used because QRect::right() is one pixel less. An image 100 wide at x 8
    // puts the strip at 118, the grid at 161 and the outer width at 288.
    const int stripLeft = l.Image.left() + l.Image.width() + 10;
    l.ImageR = QRect(stripLeft, d.stripTop, d.stripWidth, stripHeight);
    const int gridLeft = stripLeft + d.stripWidth + 10;
    l.lblX = QPoint(l.Image.left() + l.Image.width(), l.Image.top() + l.Image.height() - 20);
    l.Bevel1Top = l.Image.top() + l.Image.height() + 5;
    l.buttonTop = l.Bevel1Top + d.bevelHeight + 6;
    l.GridInput = QRect(gridLeft, d.gridTop, d.gridWidth, l.Image.height());
    l.outer = QSize(gridLeft + d.gridWidth + 25, l.buttonTop + d.restartHeight + 35);
    return l;
}

WindowLayout layoutForLevel(int level, const LayoutDesign& design)
{
    BoardState s;
    s.applyLevel(level);
    // The state is fresh, so a count still 0 means the level set nothing.
    if (s.PictureCount == 0)
        return {};
    return layoutWindow(design, geometry::boardImageSize(s), geometry::stripImageSize(s).height());
}

QSize clientSizeFor(QSize outer, QMargins frame)
{
    return QSize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
}

QSize layoutClientSize(const WindowLayout& layout)
{
    // An empty layout has the invalid size -1 by -1, which must not have the frame taken off it.
    return layout.outer.isValid() ? clientSizeFor(layout.outer, WrittenFrame) : QSize();
}

QRect followRightEdge(QRect designRect, int designClientWidth, QRect current, int clientWidth, bool stretch)
{
    // With a design width of 500 and a right end at 480 the distance is 20; a client 600 wide then
    // puts the right end at 580.
    const int distance = designClientWidth - (designRect.x() + designRect.width());
    const int rightEnd = clientWidth - distance;
    if (stretch)
        return QRect(current.x(), current.y(), rightEnd - current.x(), current.height());
    return QRect(rightEnd - current.width(), current.y(), current.width(), current.height());
}

QRect followBottomEdge(QRect current, int oldClientHeight, int newClientHeight)
{
    // Works from the current position, so each call needs the height the previous one ended with.
    return current.translated(0, newClientHeight - oldClientHeight);
}

namespace
{
// The height of the board's numbers, in points.
constexpr int NumberSize = 14;
}

void prepareBoardFace()
{
    Canvas scratch;
    // Without a control size there is no surface, and TextOut would return before touching the
    // font.
    scratch.setControlSize(QSize(16, 16));
    scratch.Font.setSize(NumberSize);
    scratch.TextOut(0, 0, QStringLiteral("0123456789"));
}

void drawBoard(BoardWindow& window)
{
    using namespace colors;
    BoardState& s = window.boardState();

    s.applyLevel(window.boardLevel());
    s.clearBoard();

    const QSize imageSize = geometry::boardImageSize(s);
    const int imageWidth = imageSize.width();
    const int imageHeight = imageSize.height();
    Canvas& board = window.boardCanvas();
    // Must come before the first drawing, which fixes the surface's size.
    board.setControlSize(imageSize);

    board.Pen.Color = clGray;
    board.Brush.Color = clWhite;
    board.Rectangle(0, 0, imageWidth, imageHeight);

    board.Pen.Style = PenStyle::Dot;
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
    // Numbering starts at 1 because column 0 holds the row numbers.
    for (int n = 1; n <= s.BoardCols - 1; ++n)
        board.TextOut(
            n * s.CellWidth + s.CellWidth / 2 - 4, s.BoardRows * s.CellHeight - s.CellHeight + 4, QString::number(n));

    board.Font.Color = clRed;
    // Rows are numbered upwards: with 9 rows, k = 8 is labelled 1 and k = 1 is labelled 8.
    for (int k = s.BoardRows - 1; k >= 1; --k)
        board.TextOut(s.CellWidth / 2 - 4, k * s.CellHeight - s.CellHeight / 2 - 12, QString::number(s.BoardRows - k));

    board.Pen.Style = PenStyle::InsideFrame;
    board.Pen.Color = clBlack;
    board.MoveTo(s.CellWidth, 0);
    board.LineTo(s.CellWidth, s.BoardRows * s.CellHeight);
    board.MoveTo(0, s.BoardRows * s.CellHeight - s.CellHeight);
    board.LineTo(s.BoardCols * s.CellWidth, s.BoardRows * s.CellHeight - s.CellHeight);

    // Runs after clearBoard, so cells the window fills here are kept.
    window.placePictures();

    const LayoutDesign design = window.layoutDesign();
    // The extra pixel row holds the bottom outline: 5 pictures of 33 give 166 rows, the last at y
    // 165.
    const int stripHeight = s.CellHeight * s.PictureCount + 1;
    Canvas& strip = window.stripCanvas();
    strip.setControlSize(QSize(design.stripWidth, stripHeight));
    strip.Pen.Style = PenStyle::Dot;
    strip.Rectangle(0, 0, design.stripWidth, stripHeight);
    const ImageList& images = window.boardImages();
    for (int k = 0; k < s.PictureCount; ++k) {
        images.Draw(strip, 0, k * s.CellHeight, k);
        // Drawn after the picture, so the picture cannot cover its dividing line.
        strip.MoveTo(0, k * s.CellHeight);
        strip.LineTo(design.stripWidth, k * s.CellHeight);
    }

    window.setColumnWidths();

    window.applyLayout(layoutWindow(design, imageSize, stripHeight));
}
