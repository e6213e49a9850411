/*
 * Computes window geometry without touching a widget. layoutWindow sets the strip and grid to the
 * right of the image and the bevel and buttons below it, layoutForLevel supplies the image sizes
 * of a level, and the follow functions shift controls when the client area changes size.
 */
#include "windowlayout.h"

#include "boardstate.h"
#include "geometry.h"
#include "placement.h"

WindowLayout layoutWindow(const LayoutDesign& d, QSize imageSize, int stripHeight)
{
    WindowLayout l;
    l.Image = QRect(d.imageTopLeft, imageSize);
    // Left plus width is used because QRect::right() lies one pixel short of that edge.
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
    if (s.PictureCount == 0)
        return {};
    return layoutWindow(design, geometry::boardImageSize(s), geometry::stripImageSize(s).height());
}

QSize layoutClientSize(const WindowLayout& layout)
{
    return layout.outer.isValid() ? windowing::clientSizeFor(layout.outer, windowing::WrittenFrame) : QSize();
}

QRect followRightEdge(QRect designRect, int designClientWidth, QRect current, int clientWidth, bool stretch)
{
    // The gap to the right edge stays as designed. With a design width of 400, x = 300 and width
    // 80 it is 20; at a client width of 500 the right end is 480, so an unstretched control 80
    // wide moves to x = 400.
    const int distance = designClientWidth - (designRect.x() + designRect.width());
    const int rightEnd = clientWidth - distance;
    if (stretch)
        return QRect(current.x(), current.y(), rightEnd - current.x(), current.height());
    return QRect(rightEnd - current.width(), current.y(), current.width(), current.height());
}

QRect followBottomEdge(QRect current, int oldClientHeight, int newClientHeight)
{
    // Unlike the right edge, this shift builds on the current position, so oldClientHeight must be
    // the height that position was set for.
    return current.translated(0, newClientHeight - oldClientHeight);
}
