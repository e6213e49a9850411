#pragma once

#include <QImage>

namespace densebackground
{

// The background as the menu draws it: opaque whatever alpha its pixels
// carry, the colours kept and the alpha dropped.
QImage opaque(const QImage& picture);

// The menu's background for a screen of device pixel ratio `ratio`: the picture
// scaled smoothly to the device's pixels, its devicePixelRatio set. Its exactly
// white pixels are the see-through colour key, so they take no part in the
// smoothing: the shape's own colours reach its edge, and the key pixels beside
// the shape take the colour of the shape next to them (should the window
// system round the outline a pixel outwards, no white fringe shows). At ratio 1
// the picture is returned as it is.
QImage forRatio(const QImage& background, qreal ratio);

// The background as the menu's translucent window shows it: `shown` (the picture,
// or what forRatio made of it) with its see-through pixels clear, so that where the
// window system ignores the window's shape (weston's X server, a Wayland
// compositor) they show what is behind the menu instead of black or white. Inside
// the shape's outline nothing may be clear: an X server that keeps the shape but
// does no compositing shows a clear pixel black. At a ratio other than 1 the window
// system's outline can reach a device pixel past the picture's, so a see-through
// pixel beside one of the shape keeps its colour.
QImage seeThrough(const QImage& shown);

}
