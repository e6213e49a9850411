#include "balloonplacement.h"

#include <algorithm>
#include <cstdlib>

namespace windowing
{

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

// The frame slid across its direction to cover as little of `keepClear` as
// it can, staying on the area with the aim a tail's length inside its facing
// edge; of equal choices the one nearest where it stood.
QRect slidClear(
    const SideRule& r, const QPoint& aim, const QRect& frame, const QRect& area, const QRect& keepClear, int tail)
{
    const bool vertical = r.dx != 0;
    const int span = vertical ? frame.height() : frame.width();
    const int at = vertical ? frame.top() : frame.left();
    const int aimAt = vertical ? aim.y() : aim.x();
    const int areaFrom = vertical ? area.top() : area.left();
    const int areaTo = (vertical ? area.bottom() : area.right()) - span + 1;
    const int margin = std::min(tail, (span - 1) / 2);
    const int lowest = std::max(aimAt - span + 1 + margin, areaFrom);
    const int highest = std::min(aimAt - margin, areaTo);
    if (lowest > highest)
        return frame;
    auto movedTo = [&](int v) {
        QRect moved = frame;
        if (vertical)
            moved.moveTop(v);
        else
            moved.moveLeft(v);
        return moved;
    };
    const int clearFrom = vertical ? keepClear.top() : keepClear.left();
    const int clearTo = vertical ? keepClear.bottom() : keepClear.right();
    QRect best = frame;
    for (int v : { clearTo + 1, clearFrom - span, lowest, highest }) {
        const QRect moved = movedTo(std::clamp(v, lowest, highest));
        const qint64 covered = overlap(moved, keepClear);
        const qint64 least = overlap(best, keepClear);
        const int here = vertical ? moved.top() : moved.left();
        const int there = vertical ? best.top() : best.left();
        if (covered < least || (covered == least && std::abs(here - at) < std::abs(there - at)))
            best = moved;
    }
    return best;
}

}

QMargins tailMargins(BalloonSide side, int tailLength)
{
    const SideRule& r = ruleOf(side);
    return QMargins(
        r.dx > 0 ? tailLength : 0, r.dy > 0 ? tailLength : 0, r.dx < 0 ? tailLength : 0, r.dy < 0 ? tailLength : 0);
}

BalloonPlacement placeBalloon(
    const QRect& character, QSize body, const QRect& area, int tailLength, const QRect& keepClear)
{
    const SideRule* best = &Sides[0];
    QRect bestFrame = frameFrom(*best, aimFrom(*best, character), body, tailLength);
    const SideRule* fitting = nullptr;
    QRect fittingFrame;
    for (const SideRule& r : Sides) {
        const QPoint aim = aimFrom(r, character);
        QRect frame = frameFrom(r, aim, body, tailLength);
        if (area.contains(frame)) {
            if (frame.intersects(keepClear))
                frame = slidClear(r, aim, frame, area, keepClear, tailLength);
            if (!frame.intersects(keepClear)) {
                fitting = &r;
                fittingFrame = frame;
                break;
            }
            if (!fitting) {
                fitting = &r;
                fittingFrame = frame;
            }
            continue;
        }
        if (overlap(frame, area) > overlap(bestFrame, area)) {
            best = &r;
            bestFrame = frame;
        }
    }
    if (fitting) {
        best = fitting;
        bestFrame = fittingFrame;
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

}
