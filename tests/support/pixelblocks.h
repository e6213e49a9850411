#pragma once

#include <QImage>
#include <QRect>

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
