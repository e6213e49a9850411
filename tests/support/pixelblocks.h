#pragma once

#include <QImage>
#include <QPair>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <cmath>

// Measures for pictures drawn at a device pixel ratio above 1.

// The device pixel where logical coordinate `v` begins, rounded as the canvas rounds.
inline int toDevice(int v, qreal ratio)
{
    return int(std::floor(v * ratio + 0.5));
}

// The share of the aligned 2 x 2 blocks of a region, among those not wholly
// white (whatever their alpha), whose four pixels are one colour: 1 for a
// picture doubled pixel by pixel.
inline double uniformBlockShare(const QImage& image, QRect region)
{
    int blocks = 0;
    int uniform = 0;
    for (int y = region.top(); y + 1 <= region.bottom(); y += 2) {
        for (int x = region.left(); x + 1 <= region.right(); x += 2) {
            const QRgb a = image.pixel(x, y);
            const bool same
                = a == image.pixel(x + 1, y) && a == image.pixel(x, y + 1) && a == image.pixel(x + 1, y + 1);
            if (same && (a | 0xff000000) == 0xffffffff)
                continue;
            ++blocks;
            uniform += same ? 1 : 0;
        }
    }
    return blocks == 0 ? 1.0 : double(uniform) / blocks;
}

// The device width of a line one logical pixel wide: the ratio rounded down, at least 1.
inline int lineWidth(qreal ratio)
{
    return std::max(1, int(std::floor(ratio)));
}

// The device size of a surface `side` logical pixels wide whose last logical
// column is a line: it ends where that line ends.
inline int surfaceSide(int side, qreal ratio)
{
    return toDevice(side - 1, ratio) + lineWidth(ratio);
}

// The runs of pixels that `marked` accepts along a device row (alongX) or
// column, where a pixel counts when it is accepted in any of the rows or
// columns `across` lists: (first device pixel, width) for each run.
template <typename Marked>
QVector<QPair<int, int>> runsWhere(const QImage& image, bool alongX, const QVector<int>& across, Marked marked)
{
    QVector<QPair<int, int>> runs;
    const int length = alongX ? image.width() : image.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        bool hit = false;
        if (i < length)
            for (int a : across)
                hit = hit || marked(alongX ? image.pixel(i, a) : image.pixel(a, i));
        if (hit && start < 0)
            start = i;
        if (!hit && start >= 0) {
            runs.append({ start, i - start });
            start = -1;
        }
    }
    return runs;
}

// The runs of pixels that are not `ground` along a device row (vertical) or
// column, where a pixel counts when it is not `ground` in any of the rows or
// columns `across` lists: (first device pixel, width) for each run.
inline QVector<QPair<int, int>> runsAlong(const QImage& image, bool alongX, const QVector<int>& across, QRgb ground)
{
    return runsWhere(image, alongX, across, [ground](QRgb p) { return p != ground; });
}
