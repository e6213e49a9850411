#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where the frog stands: the monitor that holds the main menu, and the point
// on it. Plain arithmetic on rectangles, so that it is tested without screens.
namespace monitorchoice
{

// The index in `monitors` of the monitor with the largest share of `frame`;
// when none shares any of it, the one whose centre is nearest to the frame's
// (the first of equals). -1 when there is no monitor.
int monitorHolding(const QRect& frame, const QList<QRect>& monitors);

// The frog's top-left corner: 150 pixels left of and above the bottom-right
// corner of the monitor's available area (the monitor less its panels).
QPoint characterPoint(const QRect& available);

}
