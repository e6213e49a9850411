#pragma once

#include <QRegion>

namespace outline
{

// The most rectangles a window's outline is given in: the X server takes an
// outline in one request of at most 256 KiB (8 bytes a rectangle) and gives a
// window an empty one, never showing it, for an outline it cannot take.
constexpr int MaxRectangles = 16384;

// `shape` where it has at most `maxRectangles` rectangles; else the same shape
// on a coarser grid (each square of 2, 4, 8… pixels that holds any of it is
// wholly in it), the finest that keeps within the bound, or at worst its
// bounding box. The outline given always covers the whole of `shape`.
QRegion bounded(const QRegion& shape, int maxRectangles = MaxRectangles);

}
