#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a speech balloon stands beside its character: the pure rule, apart
// from the widget that paints the balloon.
namespace windowing
{

// Where the bubble stands as seen from the character.
enum class BalloonSide { Left, Above, Right, Below };

struct BalloonPlacement {
    BalloonSide side = BalloonSide::Left;
    // The balloon's screen rectangle, tail included.
    QRect frame;
    // The tip of the tail, in the balloon's own coordinates.
    QPoint tip;
};

// Places a bubble of `body` size (tail not included) beside `character` so
// that it lies wholly inside `area`: the first side of left, above, right and
// below that fits, else the side that keeps most of it on the area, moved
// into the area. The tail, `tailLength` long, points a little inside the
// character's box, at its face.
//
// A bubble that would cover `keepClear` (the window the child works in) slides
// along the character's side, as far as its tail still meets the facing edge
// a tail's length from its corners, to cover as little of it as it can; the
// first side that fits and keeps it wholly clear wins, else the first that fits.
BalloonPlacement placeBalloon(
    const QRect& character, QSize body, const QRect& area, int tailLength, const QRect& keepClear = QRect());

// The room the tail takes on the balloon's edge that faces the character.
QMargins tailMargins(BalloonSide side, int tailLength);

}
