#pragma once

#include "boardfixture.h"
#include "boardstate.h"
#include "canvas.h"
#include "drawboard.h"
#include "imagelist.h"
#include "testpictures.h"

#include <memory>

// The strip's width in the exercise windows: one cell with its closing line.
constexpr int kStripWidth = 33;

// The empty board and the picture strip of a level, painted from its cleared
// state at the given device pixel ratio, as an exercise window shows them.
struct PaintedBoard {
    std::unique_ptr<BoardState> state;
    Canvas board;
    Canvas strip;
};

inline PaintedBoard paintedBoard(int level, qreal ratio = 1, const ImageList& images = makeTestImageList())
{
    PaintedBoard p { boardAtLevel(level), {}, {} };
    p.board.setDevicePixelRatio(ratio);
    drawEmptyBoard(p.board, *p.state);
    p.strip.setDevicePixelRatio(ratio);
    drawStrip(p.strip, *p.state, images, kStripWidth);
    return p;
}
