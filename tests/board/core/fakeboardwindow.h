#pragma once

#include "boardstate.h"
#include "boardwindow.h"
#include "canvas.h"
#include "imagelist.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <functional>

// Nine 32 x 32 test pictures: transparent ground with an opaque square of its own
// colour from (4, 0) to (27, 27), so the top pixel row and the transparent corner
// are both visible in a drawing.
inline QColor testPictureColor(int k)
{
    return QColor::fromHsv((k * 40) % 360, 255, 200);
}

inline ImageList makeTestImageList()
{
    ImageList list;
    for (int k = 0; k < ImageList::kPictureCount; ++k) {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int y = 0; y < 28; ++y)
            for (int x = 4; x < 28; ++x)
                img.setPixelColor(x, y, testPictureColor(k));
        list.add(img);
    }
    return list;
}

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
