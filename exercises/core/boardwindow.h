#pragma once

#include "windowlayout.h"

class Canvas;
class ImageList;
struct BoardState;

// What the board drawing needs of the exercise window that draws.
class BoardWindow
{
public:
    virtual ~BoardWindow() = default;
    virtual int boardLevel() const = 0;
    virtual const ImageList& boardImages() const = 0;
    virtual BoardState& boardState() = 0;
    virtual Canvas& boardCanvas() = 0;
    virtual Canvas& stripCanvas() = 0;
    virtual LayoutDesign layoutDesign() const { return {}; }
    // The task's pictures on the board state, before anything is painted; the
    // coordinate-entry window places them, the picture-placement window leaves it empty.
    virtual void placePictures() { }
    // Paints the board from the state: the empty board, then what stands on it.
    virtual void paintBoard(Canvas& board);
    // The widths of the table's columns, before the layout.
    virtual void setColumnWidths() { }
    // Moves and sizes the controls and sets the window's outer size last.
    virtual void applyLayout(const WindowLayout& layout) = 0;
};

// Sets the dimensions from the level, clears the board table and lets the window
// place the task's pictures on it; then paints the board and the strip from that
// state and lays the window out around them.
void drawBoard(BoardWindow& window);
