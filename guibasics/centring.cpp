/*
 * Centres a window by halving the spare room: 101 in 200 starts 49 in.
 */
#include "centring.h"

QPoint centredIn(const QRect& area, const QSize& outer)
{
    return QPoint(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}
