#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class Canvas;
class ImageList;
struct BoardState;

// The positions and sizes of the window description that the layout keeps.
struct LayoutDesign {
    QPoint imageTopLeft { 8, 16 };
    int stripTop = 34;
    int stripWidth = 33;
    int gridTop = 16;
    int gridWidth = 102;
    int bevelHeight = 2;
    int restartHeight = 41;
};

// Where the layout step puts the controls (client-area pixels), and the window's
// outer size, frame and caption included.
struct WindowLayout {
    QRect Image;
    QRect ImageR;
    QRect GridInput;
    QPoint lblX;
    int Bevel1Top = 0;
    // The common top of btnRestart, btnCheckErrors and btnReset.
    int buttonTop = 0;
    QSize outer;
};

// The layout around a board image of imageSize and a strip stripHeight high.
WindowLayout layoutWindow(const LayoutDesign& design, QSize imageSize, int stripHeight);
// The layout a window gets at a level (1..3); an empty layout for any other value.
WindowLayout layoutForLevel(int level, const LayoutDesign& design = {});
// The client area of a window of the given outer size.
QSize clientSizeFor(QSize outer, QMargins frame);
// The frame the layout's outer sizes are written for: 1-pixel borders and a 20-pixel
// caption. The client area that holds the whole layout is the outer size less this
// frame, whatever frame the window manager really draws.
constexpr QMargins WrittenFrame(1, 20, 1, 1);
// The client area that holds the whole of a layout.
QSize layoutClientSize(const WindowLayout& layout);

// A control that follows the right edge keeps the distance between its right end
// and the client area's right edge that it has in the window description: it moves,
// or with stretch its left end stays and it widens.
QRect followRightEdge(QRect designRect, int designClientWidth, QRect current, int clientWidth, bool stretch);
// A control that follows the bottom edge moves by as much as the client height changed.
QRect followBottomEdge(QRect current, int oldClientHeight, int newClientHeight);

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

// The board writes its numbers in one face; loading it on the thread that draws
// the board, ahead of time, spares the first board that work.
void prepareBoardFace();
