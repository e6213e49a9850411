/*
 * Supplies the default painting of board and strip, and the sequence that sets up a new board.
 */
#include "boardwindow.h"

#include "boardstate.h"
#include "drawboard.h"
#include "geometry.h"

void BoardWindow::paintBoard(Canvas& board)
{
    drawEmptyBoard(board, boardState());
}

void BoardWindow::paintStrip(Canvas& strip)
{
    drawStrip(strip, boardState(), boardImages(), layoutDesign().stripWidth);
}

void drawBoard(BoardWindow& window)
{
    BoardState& s = window.boardState();

    // Has to come first: the image sizes handed to the layout at the end depend on the dimensions
    // set here.
    s.applyLevel(window.boardLevel());
    s.clearBoard();

    window.placePictures();

    window.boardChanged();

    window.setColumnWidths();

    window.applyLayout(
        layoutWindow(window.layoutDesign(), geometry::boardImageSize(s), geometry::stripImageSize(s).height()));
}
