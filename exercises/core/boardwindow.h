#pragma once

#include "windowlayout.h"

class Canvas;
class ImageList;
struct BoardState;

// What the board drawing needs of the exercise window that draws. The window
// shows the board and the strip painted from the state, whenever it shows them.
class BoardWindow
{
public:
    virtual ~BoardWindow() = default;
    virtual int boardLevel() const = 0;
    virtual const ImageList& boardImages() const = 0;
    virtual BoardState& boardState() = 0;
    virtual LayoutDesign layoutDesign() const { return {}; }
    // The task's pictures on the board state, before anything is painted; the
    // coordinate-entry window places them, the picture-placement window leaves it empty.
    virtual void placePictures() { }
    // Paints the board from the state: the empty board, then what stands on it.
    virtual void paintBoard(Canvas& board);
    // Paints the strip from the state: the task's pictures in their places.
    void paintStrip(Canvas& strip);
    // The state is new (a level, a task): the board and the strip are painted from
    // it before they are next shown.
    virtual void boardChanged() = 0;
    // The widths of the table's columns, before the layout.
    virtual void setColumnWidths() { }
    // Moves and sizes the controls and sets the window's outer size last.
    virtual void applyLayout(const WindowLayout& layout) = 0;
};

// Sets the dimensions from the level, clears the board table and lets the window
// place the task's pictures on it; then has the board and the strip painted from
// that state and lays the window out around them.
void drawBoard(BoardWindow& window);
