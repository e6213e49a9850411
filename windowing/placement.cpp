/*
 * Works out window positions by arithmetic on rectangles, without touching a real window.
 * FramePlacement holds a rule, the latest frame and the positions asked for: begin() starts that
 * list, report() extends it when a frame calls for a new position, found() checks the window's
 * actual position against it, and end() drops both rule and list. Corner placement picks the
 * holding monitor first, then pulls the corner back as device pixels require.
 */
#include "placement.h"

#include <cmath>
#include <utility>

namespace windowing
{

QPoint centredIn(const QRect& area, const QSize& outer)
{
    return QPoint(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

QPoint centredOver(const QRect& over, const QSize& dialog)
{
    const QPoint place = centredIn(over, dialog);
    return QPoint(qMax(place.x(), 0), qMax(place.y(), 0));
}

QSize clientSizeFor(QSize outer, QMargins frame)
{
    return QSize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
}

QMargins knownFrame(QMargins reported)
{
    // One negative side discards the whole frame; report() then ignores the null result and keeps
    // the frame it had.
    if (reported.left() < 0 || reported.top() < 0 || reported.right() < 0 || reported.bottom() < 0)
        return {};
    return reported;
}

QPoint FramePlacement::begin(Rule rule, QSize client, QMargins frame)
{
    m_rule = std::move(rule);
    m_frame = frame;
    m_placedForKnown = false;
    m_asked = { clientAt(client) };
    m_lateAnswers = 0;
    return m_asked.last();
}

std::optional<QPoint> FramePlacement::report(QSize client, QMargins reported)
{
    const QMargins frame = knownFrame(reported);
    if (frame.isNull())
        return std::nullopt;
    // Compared before m_frame is overwritten below. The flag makes the first known frame place the
    // window again even when it equals the starting guess.
    const bool placedForIt = m_placedForKnown && frame == m_frame;
    m_frame = frame;
    if (!following() || placedForIt)
        return std::nullopt;
    m_placedForKnown = true;
    m_asked.append(clientAt(client));
    return m_asked.last();
}

std::optional<QPoint> FramePlacement::found(QPoint client)
{
    if (!following() || m_asked.isEmpty() || client == m_asked.last() || m_lateAnswers >= MaxLateAnswers)
        return std::nullopt;
    // A position this placement never asked for, such as one the user dragged the window to, is
    // left alone.
    if (!m_asked.sliced(0, m_asked.size() - 1).contains(client))
        return std::nullopt;
    ++m_lateAnswers;
    return m_asked.last();
}

void FramePlacement::end()
{
    m_rule = nullptr;
    m_asked.clear();
}

QPoint FramePlacement::clientAt(QSize client) const
{
    // Needs a rule, since calling an empty std::function throws. With frame (1, 20, 1, 1), a
    // 100x50 client gives the rule 102x71, and an answer of (0, 0) becomes (1, 20).
    return m_rule(client.grownBy(m_frame)) + QPoint(m_frame.left(), m_frame.top());
}

int monitorHolding(const QRect& frame, const QList<QRect>& monitors)
{
    int best = -1;
    qint64 bestShare = 0;
    qint64 bestDistance = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect& area = monitors.at(i);
        const QRect common = area.intersected(frame);
        const qint64 share = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        const QPoint gap = area.center() - frame.center();
        const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
        if (best < 0 || share > bestShare || (share == bestShare && share == 0 && distance < bestDistance)) {
            best = i;
            bestShare = share;
            bestDistance = distance;
        }
    }
    return best;
}

QPoint cornerPoint(const QRect& available)
{
    return QPoint(available.x() + available.width() - 150, available.y() + available.height() - 150);
}

namespace
{
long long device(long long v, qreal ratio)
{
    return static_cast<long long>(std::floor(static_cast<long double>(v) * ratio + 0.5L));
}

// The start on one axis: at most `start`, no lower than `low`.
int fit(int start, int length, int low, int high, qreal ratio)
{
    const long long end = device(high, ratio);
    const long long extent = device(length, ratio);
    int at = start;
    // Each logical pixel back moves the window by one or two device pixels, so
    // a few steps always do.
    while (at > low && device(at, ratio) + extent > end)
        --at;
    return at;
}
}

QPoint insideOnDevice(QPoint at, QSize size, const QRect& area, qreal ratio)
{
    // Written as a negation so that a NaN ratio is turned away too.
    if (!(ratio > 0) || area.isEmpty())
        return at;
    const int x = fit(at.x(), size.width(), area.left(), area.left() + area.width(), ratio);
    const int y = fit(at.y(), size.height(), area.top(), area.top() + area.height(), ratio);
    return QPoint(x, y);
}

std::optional<QPoint> cornerOfHoldingMonitor(const QRect& holder, const QList<Monitor>& monitors, QSize size)
{
    // Same order as `monitors`, so the index found below fits both lists.
    QList<QRect> areas;
    for (const Monitor& m : monitors)
        areas.append(m.geometry);
    const int holding = monitorHolding(holder, areas);
    if (holding < 0)
        return std::nullopt;
    const Monitor& m = monitors.at(holding);
    return insideOnDevice(cornerPoint(m.available), size, m.available, m.ratio);
}

}
