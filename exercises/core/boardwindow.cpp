#include "boardwindow.h"

#include "boardstate.h"
#include "canvas.h"
#include "drawboard.h"
#include "geometry.h"

void BoardWindow::paintBoard(Canvas& board)
{
    drawEmptyBoard(board, boardState());
}

void drawBoard(BoardWindow& window)
{
    BoardState& s = window.boardState();

    s.applyLevel(window.boardLevel());
    s.clearBoard();

    window.placePictures();

    window.paintBoard(window.boardCanvas());
    const LayoutDesign design = window.layoutDesign();
    const int stripHeight = drawStrip(window.stripCanvas(), s, window.boardImages(), design.stripWidth);

    window.setColumnWidths();

    window.applyLayout(layoutWindow(design, geometry::boardImageSize(s), stripHeight));
}
