#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The exercise window's layout, as arithmetic on rectangles: where the controls go
// around a board of a level, and how the controls that follow the window's edges move.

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
// The client area that holds the whole of a layout: its outer size less the frame
// the outer sizes are written for (windowing::WrittenFrame), whatever frame the
// window manager really draws.
QSize layoutClientSize(const WindowLayout& layout);

// A control that follows the right edge keeps the distance between its right end
// and the client area's right edge that it has in the window description: it moves,
// or with stretch its left end stays and it widens.
QRect followRightEdge(QRect designRect, int designClientWidth, QRect current, int clientWidth, bool stretch);
// A control that follows the bottom edge moves by as much as the client height changed.
QRect followBottomEdge(QRect current, int oldClientHeight, int newClientHeight);
