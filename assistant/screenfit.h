#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// Where a window stays on the screen in device pixels as well as in logical
// ones. A platform at a device pixel ratio such as 1.25 or 1.5 puts a window
// of logical position x and width w at device pixel round(x * ratio) and makes
// it round(w * ratio) wide: a window that ends on the screen's last logical
// pixel can then end one device pixel past it.
namespace screenfit
{

// `at` moved left and up by as few whole logical pixels as it takes for a
// window of `size` there to end inside `area` in device pixels too; a window
// larger than the area keeps its left or top on the area's.
QPoint insideOnDevice(QPoint at, QSize size, const QRect& area, qreal ratio);

}
