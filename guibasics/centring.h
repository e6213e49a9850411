#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of size outer (its frame included) stands so that it is centred in
// area: the top-left corner. Each half of the room left over is a whole number of
// pixels, truncated towards zero, so an odd remainder leaves the extra pixel to the
// right and below, and a window larger than the area sticks out by as much on both
// sides, its odd pixel again to the right and below.
QPoint centredIn(const QRect& area, const QSize& outer);
