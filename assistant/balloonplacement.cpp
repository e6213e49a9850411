#include "balloonplacement.h"

#include <algorithm>

namespace
{

// Each side as the direction from the character to the bubble, in the order
// the sides are tried.
struct SideRule {
    BalloonSide side;
    int dx;
    int dy;
};
constexpr SideRule Sides[] = {
    { BalloonSide::Left, -1, 0 },
    { BalloonSide::Above, 0, -1 },
    { BalloonSide::Right, 1, 0 },
    { BalloonSide::Below, 0, 1 },
};

const SideRule& ruleOf(BalloonSide side)
{
    return *std::find_if(std::begin(Sides), std::end(Sides), [side](const SideRule& r) { return r.side == side; });
}

// The point of the character the tail aims at from that side: the face, a
// little inside the box.
QPoint aimFrom(const SideRule& r, const QRect& c)
{
    if (r.dx != 0) {
        const int inset = c.width() / 5;
        return QPoint(r.dx < 0 ? c.left() + inset : c.right() - inset, c.top() + c.height() / 3);
    }
    const int inset = c.height() / 8;
    return QPoint(c.center().x(), r.dy < 0 ? c.top() + inset : c.bottom() - inset);
}

// The balloon on that side: centred on the aim across the direction, its tail
// reaching the aim along it.
QRect frameFrom(const SideRule& r, const QPoint& aim, QSize body, int tail)
{
    const int w = body.width() + (r.dx != 0 ? tail : 0);
    const int h = body.height() + (r.dy != 0 ? tail : 0);
    const int x = r.dx < 0 ? aim.x() - w : r.dx > 0 ? aim.x() + 1 : aim.x() - w / 2;
    const int y = r.dy < 0 ? aim.y() - h : r.dy > 0 ? aim.y() + 1 : aim.y() - h / 2;
    return QRect(x, y, w, h);
}

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

QRect clampInto(QRect r, const QRect& area)
{
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

}

QMargins tailMargins(BalloonSide side, int tailLength)
{
    const SideRule& r = ruleOf(side);
    return QMargins(
        r.dx > 0 ? tailLength : 0, r.dy > 0 ? tailLength : 0, r.dx < 0 ? tailLength : 0, r.dy < 0 ? tailLength : 0);
}

BalloonPlacement placeBalloon(const QRect& character, QSize body, const QRect& area, int tailLength)
{
    const SideRule* best = &Sides[0];
    QRect bestFrame = frameFrom(*best, aimFrom(*best, character), body, tailLength);
    for (const SideRule& r : Sides) {
        const QRect frame = frameFrom(r, aimFrom(r, character), body, tailLength);
        if (area.contains(frame)) {
            best = &r;
            bestFrame = frame;
            break;
        }
        if (overlap(frame, area) > overlap(bestFrame, area)) {
            best = &r;
            bestFrame = frame;
        }
    }
    BalloonPlacement p;
    p.side = best->side;
    p.frame = clampInto(bestFrame, area);
    // The tip sits on the edge facing the character, as near the aim as the
    // balloon, moved onto the area, allows.
    const QPoint aim = aimFrom(*best, character) - p.frame.topLeft();
    const int right = p.frame.width() - 1;
    const int bottom = p.frame.height() - 1;
    p.tip = QPoint(best->dx < 0 ? right
            : best->dx > 0      ? 0
                                : std::clamp(aim.x(), 0, right),
        best->dy < 0       ? bottom
            : best->dy > 0 ? 0
                           : std::clamp(aim.y(), 0, bottom));
    return p;
}
