#pragma once

#include "boardstate.h"
#include "boardwindow.h"
#include "canvas.h"
#include "imagelist.h"
#include "testpictures.h"

#include <QStringList>
#include <functional>

// A fresh canvas at `ratio` with what `paint` paints on it: an exercise window
// paints its board and strip anew, on a fresh canvas, each time it shows them.
inline Canvas paintedAt(qreal ratio, const std::function<void(Canvas&)>& paint)
{
    Canvas c;
    c.setDevicePixelRatio(ratio);
    paint(c);
    return c;
}

// An exercise window reduced to what the board drawing touches; it records the calls.
// It paints the board and the strip at once when the state is new, each at the
// ratio its canvas has.
class FakeBoardWindow : public BoardWindow
{
public:
    int level = 1;
    ImageList images = makeTestImageList();
    BoardState state;
    Canvas board;
    Canvas strip;
    QStringList calls;
    WindowLayout lastLayout;
    std::function<void()> onPlacePictures;
    // Paints what stands on the board, after the empty board.
    std::function<void(Canvas&)> onPaintBoard;

    int boardLevel() const override { return level; }
    const ImageList& boardImages() const override { return images; }
    BoardState& boardState() override { return state; }
    void placePictures() override
    {
        calls << QStringLiteral("placePictures");
        if (onPlacePictures)
            onPlacePictures();
    }
    void paintBoard(Canvas& canvas) override
    {
        calls << QStringLiteral("paintBoard");
        BoardWindow::paintBoard(canvas);
        if (onPaintBoard)
            onPaintBoard(canvas);
    }
    void boardChanged() override
    {
        calls << QStringLiteral("boardChanged");
        board = paintedAt(board.devicePixelRatio(), [this](Canvas& c) { paintBoard(c); });
        strip = paintedAt(strip.devicePixelRatio(), [this](Canvas& c) { paintStrip(c); });
    }
    void setColumnWidths() override { calls << QStringLiteral("setColumnWidths"); }
    void applyLayout(const WindowLayout& layout) override
    {
        calls << QStringLiteral("applyLayout");
        lastLayout = layout;
    }
};
