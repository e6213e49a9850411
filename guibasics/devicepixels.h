#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class QPainter;

// Where logical pixels land on a screen of any device pixel ratio.
//
// A logical coordinate v begins at device pixel round(v * ratio). At a ratio
// that is no whole number a logical pixel covers one device pixel more in some
// places than in others; a line drawn over whole logical pixels would then be
// one width here and another there. So lines and frames keep one device width
// at a ratio, wherever they lie: they start where their logical pixel starts
// and are lineWidth() device pixels wide, and what they leave of that logical
// pixel belongs to what lies beside them. The distance between two lines may
// differ by one device pixel instead.
namespace devicepixels
{

// The device pixel where logical coordinate v begins: v * ratio rounded, halves upwards.
long long edge(long long v, qreal ratio);

// The device width of every line `width` logical pixels wide: width * ratio
// rounded down, at least 1. Rounding down keeps a line of one logical pixel
// inside that pixel's device pixels.
int lineWidth(int width, qreal ratio);

// The device pixels a logical area covers: from the edge of its first logical
// pixel to the edge after its last.
QRect area(const QRect& logical, qreal ratio);

// The device rectangle of a frame whose outermost logical pixels are lines:
// its right and bottom side end where a line on its last logical pixel ends.
QRect framed(const QRect& logical, qreal ratio);

// The smallest size, no smaller than `logical`, whose device size is a whole
// number of the steps Qt asks an X11 window manager to resize in at `ratio`
// (the ratio rounded: 2 at 1.5). A window manager that keeps to those steps
// (GNOME's) otherwise makes a fixed-size window a device pixel larger than the
// window is drawn, and that row stays unpainted.
QSize wholeResizeSteps(const QSize& logical, qreal ratio);

// The device pixel ratio a painter paints at (1 on a device without one).
qreal ratioOf(const QPainter& p);

// Fills a device rectangle, given relative to the painter's logical origin, as
// exactly those device pixels.
void fillDevice(QPainter& p, const QRect& device, const QColor& color);

// Fills a ring `width` device pixels wide just inside a device rectangle.
void fillRing(QPainter& p, const QRect& device, int width, const QColor& color);

// The device pixels of a logical area that a line `width` logical pixels wide
// along its right (bottom) side covers there: the last lineWidth() of them.
QRect rightLine(const QRect& device, int width, qreal ratio);
QRect bottomLine(const QRect& device, int width, qreal ratio);

}
