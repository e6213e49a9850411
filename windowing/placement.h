#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

// Where the game's windows stand, as plain arithmetic on rectangles, so that every
// rule is tested without screens or a window manager. The thin Qt part that applies
// it to windows is placer.h; a speech balloon's side and tail are balloonplacement.h.
namespace windowing
{

// Where a window of size outer (its frame included) stands so that it is centred in
// area: the top-left corner. Each half of the room left over is a whole number of
// pixels, truncated towards zero, so an odd remainder leaves the extra pixel to the
// right and below, and a window larger than the area sticks out by as much on both
// sides, its odd pixel again to the right and below.
QPoint centredIn(const QRect& area, const QSize& outer);

// Where a dialog of outer size `dialog` goes when centred over a window whose outer
// rectangle is `over`: as centredIn, but neither coordinate below 0.
QPoint centredOver(const QRect& over, const QSize& dialog);

// The client area of a window of the given outer size and frame.
QSize clientSizeFor(QSize outer, QMargins frame);

// The frame the game's written outer sizes assume: 1-pixel borders and a 20-pixel
// caption. The client area that holds a whole layout is its written outer size less
// this frame, whatever frame the window manager really draws.
constexpr QMargins WrittenFrame(1, 20, 1, 1);

// A frame as a platform reports it, or none while it is not known: a platform reports
// none before the window manager has framed the window, and just after mapping, KDE's
// window manager can make it report a frame with a negative side.
QMargins knownFrame(QMargins reported);

// A window's first placement, kept right while the frame the window manager draws
// becomes known. The window is placed with the best frame known at the start; each
// frame the platform reports afterwards that differs from the one the window was last
// placed for (the first one always) places it again, until the placement ends.
//
// A window manager can answer the requests out of step: KDE's on Wayland (through
// XWayland) reports for a moment a frame with its caption at the bottom, the window
// is placed for that, then for the real frame, and the answer to the first request
// can come last. A window found where an earlier request of this placement put it,
// and not where the last one did, is put back where the last one did (a few times
// at most, so that no window manager that insists is fought for ever).
class FramePlacement
{
public:
    // Where a window's outer rectangle stands (its top-left) for its outer size.
    using Rule = std::function<QPoint(QSize outer)>;

    // Begins a placement by rule of a window whose client area is `client`, with `frame`
    // the best frame known; returns where the client area's top-left goes.
    QPoint begin(Rule rule, QSize client, QMargins frame);
    // The platform reports `reported` for the window (as reported: see knownFrame).
    // Where the client area's top-left goes now, if the window is to be placed again.
    std::optional<QPoint> report(QSize client, QMargins reported);
    // The window was found with its client area's top-left at `client`. Where it goes
    // now, if that is an earlier request of this placement answered late.
    std::optional<QPoint> found(QPoint client);
    // The window stays where it is from now on.
    void end();

    bool following() const { return bool(m_rule); }
    // The last frame known (or, before any, the one the placement began with).
    QMargins frame() const { return m_frame; }
    void setFrame(QMargins frame) { m_frame = frame; }

private:
    QPoint clientAt(QSize client) const;

    // How many late answers one placement puts right at most.
    static constexpr int MaxLateAnswers = 3;

    Rule m_rule;
    QMargins m_frame;
    // Where this placement has asked the client area to go, the last request last.
    QList<QPoint> m_asked;
    int m_lateAnswers = 0;
    // Whether the window has been placed for a frame the platform reported.
    bool m_placedForKnown = false;
};

// A monitor as the placement sees it: its whole area, the area its panels leave
// free, and its device pixel ratio.
struct Monitor {
    QRect geometry;
    QRect available;
    qreal ratio = 1;
};

// The index in `monitors` of the monitor with the largest share of `frame`; when none
// shares any of it, the one whose centre is nearest to the frame's (the first of
// equals). -1 when there is no monitor.
int monitorHolding(const QRect& frame, const QList<QRect>& monitors);

// The top-left corner of a window in the bottom-right corner of an available area
// (a monitor less its panels): 150 pixels left of and above its bottom-right corner.
QPoint cornerPoint(const QRect& available);

// `at` moved left and up by as few whole logical pixels as it takes for a window of
// `size` there to end inside `area` in device pixels too; a window larger than the
// area keeps its left or top on the area's. A platform at a device pixel ratio such
// as 1.25 or 1.5 puts a window of logical position x and width w at device pixel
// round(x * ratio) and makes it round(w * ratio) wide: a window that ends on the
// screen's last logical pixel can then end one device pixel past it.
QPoint insideOnDevice(QPoint at, QSize size, const QRect& area, qreal ratio);

// Where a window of `size` stands in the corner (cornerPoint) of the free area of the
// monitor that holds `holder`, inside that area in device pixels too; none without a
// monitor.
std::optional<QPoint> cornerOfHoldingMonitor(const QRect& holder, const QList<Monitor>& monitors, QSize size);

}
