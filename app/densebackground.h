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

}
