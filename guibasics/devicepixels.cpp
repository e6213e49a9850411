/*
 * Converts logical coordinates to device pixels and fills rectangles and rings in exact device
 * pixels. The rectangle functions build on edge() and lineWidth(), so areas and lines agree on
 * where a logical pixel starts. The fill functions take device rectangles and undo the painter's
 * ratio while drawing.
 */
#include "devicepixels.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace devicepixels
{

long long edge(long long v, qreal ratio)
{
    if (ratio == 1)
        return v;
    // Floor after adding a half sends halves upwards for negative values too: at 1.5, 3 gives 5
    // and -1 gives -1.
    return static_cast<long long>(std::floor(static_cast<long double>(v) * ratio + 0.5L));
}

int lineWidth(int width, qreal ratio)
{
    if (width <= 0)
        return 0;
    // The tiny addend keeps a product that falls just short of a whole number from losing a pixel.
    return std::max(1, int(std::floor(width * ratio + 1e-9)));
}

QRect area(const QRect& logical, qreal ratio)
{
    if (logical.isEmpty())
        return {};
    const int left = int(edge(logical.left(), ratio));
    const int top = int(edge(logical.top(), ratio));
    // QRect::right() is the last pixel inside, hence the + 1, done in long long so it cannot
    // overflow. Neighbouring areas share an edge and so meet without gap or overlap.
    return QRect(
        left, top, int(edge(logical.right() + 1LL, ratio)) - left, int(edge(logical.bottom() + 1LL, ratio)) - top);
}

QRect framed(const QRect& logical, qreal ratio)
{
    if (logical.isEmpty())
        return {};
    const int line = lineWidth(1, ratio);
    const int left = int(edge(logical.left(), ratio));
    const int top = int(edge(logical.top(), ratio));
    // At 1.5, a frame 3 wide from 0 ends at edge(2) + 1 = 4, where area() would give 5.
    return QRect(
        left, top, int(edge(logical.right(), ratio)) + line - left, int(edge(logical.bottom(), ratio)) + line - top);
}

QSize wholeResizeSteps(const QSize& logical, qreal ratio)
{
    const int step = std::max(1, int(std::lround(ratio)));
    if (step == 1 || logical.isEmpty())
        return logical;
    auto grown = [ratio, step](int v) {
        // A few logical pixels always reach a whole step.
        for (int k = 0; k < 2 * step; ++k)
            if (std::lround((v + k) * ratio) % step == 0)
                return v + k;
        return v;
    };
    return QSize(grown(logical.width()), grown(logical.height()));
}

qreal ratioOf(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

void fillDevice(QPainter& p, const QRect& device, const QColor& color)
{
    if (device.isEmpty())
        return;
    const qreal ratio = ratioOf(p);
    if (ratio == 1) {
        p.fillRect(device, color);
        return;
    }
    p.save();
    // Cancels the ratio, so one unit is one device pixel from the logical origin.
    p.scale(1 / ratio, 1 / ratio);
    p.fillRect(device, color);
    p.restore();
}

void fillRing(QPainter& p, const QRect& device, int width, const QColor& color)
{
    // Limited to half the shorter side, so opposite sides cannot overlap.
    const int w = std::min({ width, device.width() / 2, device.height() / 2 });
    if (w <= 0)
        return;
    fillDevice(p, QRect(device.left(), device.top(), device.width(), w), color);
    fillDevice(p, QRect(device.left(), device.bottom() - w + 1, device.width(), w), color);
    // The sides run between top and bottom, so corners are painted once, which matters for a
    // translucent colour.
    fillDevice(p, QRect(device.left(), device.top() + w, w, device.height() - 2 * w), color);
    fillDevice(p, QRect(device.right() - w + 1, device.top() + w, w, device.height() - 2 * w), color);
}

QRect rightLine(const QRect& device, int width, qreal ratio)
{
    // A line wider than the area is cut to it.
    const int w = std::min(lineWidth(width, ratio), device.width());
    return QRect(device.right() - w + 1, device.top(), w, device.height());
}

QRect bottomLine(const QRect& device, int width, qreal ratio)
{
    const int w = std::min(lineWidth(width, ratio), device.height());
    return QRect(device.left(), device.bottom() - w + 1, device.width(), w);
}

}
