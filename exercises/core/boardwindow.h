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
    // The task's pictures on the board, after the axes and before the strip; the
    // coordinate-entry window places them, the picture-placement window leaves it empty.
    virtual void placePictures() { }
    // The widths of the table's columns, before the layout.
    virtual void setColumnWidths() { }
    // Moves and sizes the controls and sets the window's outer size last.
    virtual void applyLayout(const WindowLayout& layout) = 0;
};

// Sets the dimensions from the level, clears the board table, draws the empty board
// with its grid, numbers and axes, lets the window place pictures, draws the strip,
// and lays the window out around them.
void drawBoard(BoardWindow& window);
