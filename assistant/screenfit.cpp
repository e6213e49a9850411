#include "screenfit.h"

#include <cmath>

namespace screenfit
{

namespace
{
long long device(long long v, qreal ratio)
{
    return static_cast<long long>(std::floor(static_cast<long double>(v) * ratio + 0.5L));
}

// The start on one axis: at most `start`, no lower than `low`.
int fit(int start, int length, int low, int high, qreal ratio)
{
    const long long end = device(high, ratio);
    const long long extent = device(length, ratio);
    int at = start;
    // Each logical pixel back moves the window by one or two device pixels, so
    // a few steps always do.
    while (at > low && device(at, ratio) + extent > end)
        --at;
    return at;
}
}

QPoint insideOnDevice(QPoint at, QSize size, const QRect& area, qreal ratio)
{
    if (!(ratio > 0) || area.isEmpty())
        return at;
    const int x = fit(at.x(), size.width(), area.left(), area.left() + area.width(), ratio);
    const int y = fit(at.y(), size.height(), area.top(), area.top() + area.height(), ratio);
    return QPoint(x, y);
}

}
