/*
 * Covers a region with squares of doubling size until few enough rectangles remain, merging
 * neighbouring squares of a row into runs.
 */
#include "outline.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace outline
{

QRegion bounded(const QRegion& shape, int maxRectangles)
{
    if (shape.rectCount() <= maxRectangles)
        return shape;
    const QRect box = shape.boundingRect();
    // A box 100 by 40 is tried with steps 2 to 64; beyond that one square would span it.
    for (int step = 2; step < std::max(box.width(), box.height()); step *= 2) {
        // One pixel a square, set where the square holds any of the shape.
        QImage squares((box.width() + step - 1) / step, (box.height() + step - 1) / step, QImage::Format_MonoLSB);
        if (squares.isNull())
            break;
        squares.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
        squares.fill(0);
        for (const QRect& r : shape) {
            // Measured from the box's corner, coordinates are never negative, so division rounds
            // down: with step 4, pixels 3 to 9 mark squares 0 to 2.
            const QRect in = r.translated(-box.topLeft());
            for (int y = in.top() / step; y <= in.bottom() / step; ++y)
                for (int x = in.left() / step; x <= in.right() / step; ++x)
                    squares.setPixel(x, y, 1);
        }
        QRegion coarse;
        std::vector<QRect> runs;
        for (int y = 0; y < squares.height(); ++y) {
            runs.clear();
            for (int x = 0; x < squares.width();) {
                if (!squares.pixelIndex(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < squares.width() && squares.pixelIndex(x, y))
                    ++x;
                runs.emplace_back(box.left() + start * step, box.top() + y * step, (x - start) * step, step);
            }
            // setRects needs sorted rectangles that don't touch, which holds because a clear
            // square separates the runs.
            QRegion row;
            row.setRects(runs.data(), int(runs.size()));
            coarse += row;
        }
        // Squares can overshoot the box: width 10 at step 4 takes three squares, 12 pixels, and
        // the extra 2 are cut here.
        coarse &= box;
        if (coarse.rectCount() <= maxRectangles)
            return coarse;
    }
    return QRegion(box);
}

}
