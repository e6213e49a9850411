// Where the game's windows stand: centred on a screen or over the menu, placed again
// once the window manager's frame is known, the frog in the corner of the menu's
// monitor, and every window inside its screen in device pixels too.
#include "placement.h"

#include <QtTest>

#include <cmath>

using namespace windowing;

Q_DECLARE_METATYPE(QList<QMargins>)
Q_DECLARE_METATYPE(QList<Monitor>)

namespace
{
// Turns a logical length or coordinate into device pixels, rounding halves up: 618 at 1.25 is
// 772.5 and becomes 773. Position and size are rounded separately, so their sum can pass an edge
// that the logical numbers only touch.
int device(int v, qreal ratio)
{
    // floor after adding 0.5 rounds halves the same way on both sides of zero, so -1.5 becomes -1;
    // rounding away from zero would give -2 for monitors left of the origin.
    return int(std::floor(v * ratio + 0.5));
}
}

// Most tests here put one call per row against an exact result. The two for FramePlacement instead
// feed one object a sequence of events and compare the whole list of answers, so a request too
// many fails as well as one missing.
class TestPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Half of the room left over goes before the window: (1024 - 399) / 2 = 312 and (768 - 300) /
    // 2 = 234 for the first row.
    void centredIn_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("topLeft");

        QTest::newRow("menu on a 1024 x 768 screen") << QRect(0, 0, 1024, 768) << QSize(399, 300) << QPoint(312, 234);
        QTest::newRow("odd room: the extra pixel right and below")
            << QRect(0, 0, 400, 301) << QSize(127, 100) << QPoint(136, 100);
        QTest::newRow("same size: the area's corner") << QRect(10, 20, 300, 200) << QSize(300, 200) << QPoint(10, 20);
        // The area's own corner is added to the half: 1024 + (1280 - 400) / 2 = 1464. The next row
        // does the same from a negative corner, -1280 + 440 = -840.
        QTest::newRow("second monitor to the right")
            << QRect(1024, 0, 1280, 1024) << QSize(400, 300) << QPoint(1464, 362);
        QTest::newRow("monitor left of and above the origin")
            << QRect(-1280, -200, 1280, 1024) << QSize(400, 300) << QPoint(-840, 162);
        // Nothing is clamped here: the half of 800 - 1000 is -100 and stays negative, unlike in
        // centredOver().
        QTest::newRow("larger than the area: out by as much on both sides")
            << QRect(0, 0, 800, 600) << QSize(1000, 700) << QPoint(-100, -50);
        // -27 / 2 is -13 and -1 / 2 is 0 in integer division, giving 37 and 50. Rounding down
        // would give 36 and 49.
        QTest::newRow("larger by an odd amount truncates towards zero")
            << QRect(50, 50, 100, 100) << QSize(127, 101) << QPoint(37, 50);
        QTest::newRow("empty outer: the area's centre") << QRect(0, 0, 1024, 768) << QSize(0, 0) << QPoint(512, 384);
    }

    void centredIn()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, outer);
        QFETCH(QPoint, topLeft);
        // The windowing:: prefix is needed in these tests: inside the class the plain name finds
        // the test slot first, not the function under test.
        QCOMPARE(windowing::centredIn(area, outer), topLeft);
    }

    void centredOver_data()
    {
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("place");
        // 312 + (399 - 127) / 2 = 448 and 234 + (300 - 101) / 2 = 333, the same halving as in
        // centredIn().
        QTest::newRow("menu in the middle") << QRect(312, 234, 399, 300) << QSize(127, 101) << QPoint(448, 333);
        QTest::newRow("odd differences drop the half") << QRect(0, 0, 400, 301) << QSize(127, 100) << QPoint(136, 100);
        QTest::newRow("with a frame") << QRect(100, 100, 399, 300) << QSize(133, 127) << QPoint(233, 186);
        // The sum is -150 + 136 = -14, which becomes 0, while the top keeps its 10 + 99 = 109:
        // each coordinate is clamped by itself.
        QTest::newRow("left clamps to 0") << QRect(-150, 10, 399, 300) << QSize(127, 101) << QPoint(0, 109);
        QTest::newRow("top clamps to 0") << QRect(20, -120, 399, 300) << QSize(127, 101) << QPoint(156, 0);
        QTest::newRow("top-left clamps both") << QRect(-200, -150, 399, 300) << QSize(127, 101) << QPoint(0, 0);
        // -136 + 136 and -99 + 99 land on 0 without clamping, the boundary between the two
        // behaviours.
        QTest::newRow("exactly at 0 stays") << QRect(-136, -99, 399, 300) << QSize(127, 101) << QPoint(0, 0);
        QTest::newRow("dialog wider than the window truncates towards zero")
            << QRect(50, 50, 100, 100) << QSize(127, 101) << QPoint(37, 50);
    }

    void centredOver()
    {
        QFETCH(QRect, over);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, place);
        QCOMPARE(windowing::centredOver(over, dialog), place);
    }

    void clientSizeFromFrame()
    {
        QCOMPARE(windowing::clientSizeFor(QSize(387, 304), QMargins()), QSize(387, 304));
        // The frame is taken off both sides of each dimension: 387 - 3 - 3 = 381 and 304 - 22 - 3
        // = 279.
        QCOMPARE(windowing::clientSizeFor(QSize(387, 304), QMargins(3, 22, 3, 3)), QSize(381, 279));
    }

    // A window with a 385 x 283 client area centred on a 1024 x 768 screen: where its
    // client area goes at the start and after each frame the platform reports.
    void placedAgainOnceTheFrameIsKnown_data()
    {
        // The guess is the frame assumed before the first report; the reports are what the
        // platform then says, in order.
        QTest::addColumn<QMargins>("guess");
        QTest::addColumn<QList<QMargins>>("reports");
        // end() is called before the report of this index (-1: never).
        QTest::addColumn<int>("endBefore");
        // Top-left corners of the client area, the one from begin() first and then one for each
        // report that asks for a move.
        QTest::addColumn<QList<QPoint>>("placements");
        QTest::addColumn<QMargins>("frameAfter");
        const QMargins none;
        const QMargins openbox(1, 20, 1, 1);
        const QMargins kwin(4, 41, 4, 4);
        // Centred without a frame: ((1024 - 385) / 2, (768 - 283) / 2).
        const QPoint bare(319, 242);
        // With openbox's frame: the outer 387 x 304 at (318, 232), the client 1 and 20 in.
        const QPoint inOpenbox(319, 252);
        // With kwin's: the outer 393 x 328 at (315, 220), the client 4 and 41 in.
        const QPoint inKwin(319, 261);

        QTest::newRow("no frame ever: stays where it began")
            << none << QList<QMargins> { none, none } << -1 << QList<QPoint> { bare } << none;
        // The empty report changes nothing, the first openbox report places the window, and the
        // second, being the same frame, does not place it again.
        QTest::newRow("frame known after mapping: placed for it once")
            << none << QList<QMargins> { none, openbox, openbox } << -1 << QList<QPoint> { bare, inOpenbox } << openbox;
        // Even a correct guess leads to one more placing at the first real report, at the same
        // point; the repeat after it is ignored.
        QTest::newRow("right guess: placed again all the same, where the window manager may have moved it")
            << openbox << QList<QMargins> { openbox, openbox } << -1 << QList<QPoint> { inOpenbox, inOpenbox }
            << openbox;
        QTest::newRow("wrong guess: placed for the real frame")
            << openbox << QList<QMargins> { kwin } << -1 << QList<QPoint> { inOpenbox, inKwin } << kwin;
        // A report with a negative margin must neither move the window nor be kept as its frame;
        // the next proper one does both.
        QTest::newRow("a negative side is no frame yet")
            << none << QList<QMargins> { QMargins(0, -37, 0, 0), kwin } << -1 << QList<QPoint> { bare, inKwin } << kwin;
        QTest::newRow("another frame later: placed again") << none << QList<QMargins> { openbox, kwin, kwin } << -1
                                                           << QList<QPoint> { bare, inOpenbox, inKwin } << kwin;
        // After end() the kwin report gives no position, but frame() still returns the new
        // margins.
        QTest::newRow("ended: no more placing, the frame still learnt")
            << none << QList<QMargins> { openbox, kwin } << 1 << QList<QPoint> { bare, inOpenbox } << kwin;
        QTest::newRow("ended before the frame came")
            << none << QList<QMargins> { kwin } << 0 << QList<QPoint> { bare } << kwin;
    }

    void placedAgainOnceTheFrameIsKnown()
    {
        QFETCH(QMargins, guess);
        QFETCH(QList<QMargins>, reports);
        QFETCH(int, endBefore);
        QFETCH(QList<QPoint>, placements);
        QFETCH(QMargins, frameAfter);
        const QRect screen(0, 0, 1024, 768);
        const QSize client(385, 283);
        FramePlacement p;
        QList<QPoint> placed;
        // begin() takes a function from the outer size to the outer corner and returns the
        // client's first place. Later reports pass no such function, so the object has to hold on
        // to this one; the screen is captured by value and does not tie it to a local variable.
        placed << p.begin([screen](QSize outer) { return windowing::centredIn(screen, outer); }, client, guess);
        for (int i = 0; i < reports.size(); ++i) {
            // Ending comes before the report of the same index, so that report is the first one to
            // be ignored for placing.
            if (i == endBefore)
                p.end();
            // An empty optional means the window should stay where it is; only real requests go
            // into the list.
            if (const std::optional<QPoint> at = p.report(client, reports.at(i)))
                placed << *at;
        }
        QCOMPARE(placed, placements);
        QCOMPARE(p.frame(), frameAfter);
        // Following stops through end() alone: it must still be true after any number of reports
        // in the rows where endBefore is -1.
        QCOMPARE(p.following(), endBefore < 0);
    }

    // A window manager that answers requests out of step leaves the window where an
    // earlier request put it; the placement puts it back where the last one did, but
    // never follows a window moved anywhere else (a child dragging it).
    void lateAnswersArePutRight_data()
    {
        // The reports build up the history of requests; the finds are where the window then turns
        // out to be.
        QTest::addColumn<QList<QMargins>>("reports");
        QTest::addColumn<QList<QPoint>>("found");
        // end() is called before the finding of this index (-1: never).
        QTest::addColumn<int>("endBefore");
        // One entry for each find that is answered with a move; finds left alone add nothing.
        QTest::addColumn<QList<QPoint>>("putBack");
        // KDE's Wayland session: a 37-pixel caption, for a moment reported at the bottom.
        const QMargins caption(0, 37, 0, 0);
        // Both captions give the same outer size, so the outer corner stays put and only the
        // client moves: 224 + 0 under the first report, 224 + 37 = 261 under the second.
        const QMargins captionBelow(0, 0, 0, 37);
        // The outer 385 x 320 at (319, 224): the client 37 in, or not at all.
        const QPoint right(319, 261);
        // The place asked for on the first report, already out of date once the second one came.
        const QPoint early(319, 224);
        const QList<QMargins> outOfStep { captionBelow, caption };

        // Only the middle find matches an older request. The window is sent back once, and finding
        // it at the right place afterwards asks for nothing.
        QTest::newRow("the answer to the early request comes last: put back")
            << outOfStep << QList<QPoint> { right, early, right } << -1 << QList<QPoint> { right };
        // (319, 242) is what begin() returned with no frame, so the very first request counts as
        // an earlier one too.
        QTest::newRow("the first request, before any frame, answered last: put back")
            << outOfStep << QList<QPoint> { QPoint(319, 242) } << -1 << QList<QPoint> { right };
        QTest::newRow("where it was asked to go: left alone")
            << outOfStep << QList<QPoint> { right, right } << -1 << QList<QPoint> {};
        // (319, 223) is one pixel away from the early request: the match is exact, and a near miss
        // counts as a move to respect.
        QTest::newRow("moved where no request put it: left alone")
            << outOfStep << QList<QPoint> { QPoint(100, 80), QPoint(319, 223) } << -1 << QList<QPoint> {};
        // With no reports the only request is the current one, so there is no earlier place to
        // mistake for a late answer.
        QTest::newRow("one request only: nothing is late")
            << QList<QMargins> {} << QList<QPoint> { QPoint(0, 0), QPoint(319, 243) } << -1 << QList<QPoint> {};
        // Five finds at the early place get three answers. The limit keeps the two sides from
        // moving the window back and forth without end.
        QTest::newRow("a window manager that insists: three times, then left")
            << outOfStep << QList<QPoint> { early, early, early, early, early } << -1
            << QList<QPoint> { right, right, right };
        // The first find is still put right; end() comes before the second, which is the same
        // place but gets no answer.
        QTest::newRow("ended: left where it is")
            << outOfStep << QList<QPoint> { early, early } << 1 << QList<QPoint> { right };
    }

    void lateAnswersArePutRight()
    {
        QFETCH(QList<QMargins>, reports);
        QFETCH(QList<QPoint>, found);
        QFETCH(int, endBefore);
        QFETCH(QList<QPoint>, putBack);
        const QRect screen(0, 0, 1024, 768);
        const QSize client(385, 283);
        FramePlacement p;
        // No guess is given, so the first request is the frameless (319, 242).
        p.begin([screen](QSize outer) { return windowing::centredIn(screen, outer); }, client, {});
        // The positions returned here are dropped on purpose: the test needs only the requests
        // they leave behind in the object.
        for (const QMargins& frame : reports)
            p.report(client, frame);
        QList<QPoint> back;
        for (int i = 0; i < found.size(); ++i) {
            if (i == endBefore)
                p.end();
            if (const std::optional<QPoint> at = p.found(found.at(i)))
                back << *at;
        }
        QCOMPARE(back, putBack);
    }

    void monitorHolding_data()
    {
        // The result is an index into the list of monitors, or -1 if the list is empty.
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<int>("expected");
        const QRect left(0, 0, 1024, 768);
        const QRect right(1024, 0, 1920, 1080);
        const QRect below(0, 768, 800, 600);
        QTest::newRow("no monitor") << QRect(10, 10, 399, 300) << QList<QRect> {} << -1;
        QTest::newRow("one monitor, inside") << QRect(312, 234, 399, 300) << QList<QRect> { left } << 0;
        // With no overlap at all the only monitor is still chosen, so a window far away gets a
        // usable answer.
        QTest::newRow("one monitor, far off it") << QRect(5000, 5000, 399, 300) << QList<QRect> { left } << 0;
        QTest::newRow("wholly on the second") << QRect(1500, 300, 399, 300) << QList<QRect> { left, right } << 1;
        // The frame starts at 774, with 250 columns on the first monitor and 149 on the second;
        // the rows are the same on both, so the columns decide.
        QTest::newRow("astride, more on the first")
            << QRect(1024 - 250, 100, 399, 300) << QList<QRect> { left, right } << 0;
        QTest::newRow("astride, more on the second")
            << QRect(1024 - 150, 100, 399, 300) << QList<QRect> { left, right } << 1;
        // 200 columns lie on each side, and the tie goes to the monitor listed earlier.
        QTest::newRow("astride, equal shares: the first")
            << QRect(1024 - 200, 100, 400, 300) << QList<QRect> { left, right } << 0;
        QTest::newRow("off every monitor: the nearest centre")
            << QRect(3200, 500, 399, 300) << QList<QRect> { left, right } << 1;
        // The frame's centre is near (299, 1650). The third monitor's centre, (400, 1068), is
        // closer than the first one's (512, 384), so the answer is 2.
        QTest::newRow("off every monitor, below: the nearest centre")
            << QRect(100, 1500, 399, 300) << QList<QRect> { left, right, below } << 2;
        QTest::newRow("monitor left of the origin")
            << QRect(-900, 100, 399, 300) << QList<QRect> { left, QRect(-1280, 0, 1280, 1024) } << 1;
    }

    void monitorHolding()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, monitors);
        QFETCH(int, expected);
        QCOMPARE(windowing::monitorHolding(frame, monitors), expected);
    }

    void cornerPoint_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // The point lies 150 pixels in from the right and bottom edges: 1024 - 150 = 874 and 768 -
        // 150 = 618.
        QTest::newRow("1024 x 768 without panels") << QRect(0, 0, 1024, 768) << QPoint(874, 618);
        QTest::newRow("bottom panel of 40") << QRect(0, 0, 1024, 728) << QPoint(874, 578);
        QTest::newRow("right panel of 64") << QRect(0, 0, 960, 768) << QPoint(810, 618);
        // Panels at the top and left change nothing, because 48 + 976 and 32 + 736 still end at
        // 1024 and 768.
        QTest::newRow("top and left panels") << QRect(48, 32, 976, 736) << QPoint(874, 618);
        QTest::newRow("second monitor with a bottom panel") << QRect(1024, 0, 1920, 1040) << QPoint(2794, 890);
        // The right edge of this monitor is at 0, so a negative x is correct and must not be
        // clamped.
        QTest::newRow("monitor left of the origin") << QRect(-1280, 0, 1280, 1024) << QPoint(-150, 874);
    }

    void cornerPoint()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(windowing::cornerPoint(available), expected);
    }

    // A window placed against the screen's right or bottom edge stays on the screen in
    // device pixels at every ratio, moved back by whole logical pixels only as far as
    // that takes.
    void insideOnDevice_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1024, 768);
        // The frog's window in the corner, 150 pixels from the bottom.
        QTest::newRow("frog at 1: stays") << QPoint(874, 618) << QSize(144, 150) << screen << 1.0 << QPoint(874, 618);
        // 150 at 1.25 is 187.5 and rounds to 188, so the bottom would be one past 960. At row 617
        // it is 771 + 188 = 959.
        QTest::newRow("frog at 1.25: one row up, not 773 + 188 = 961")
            << QPoint(874, 618) << QSize(144, 150) << screen << 1.25 << QPoint(874, 617);
        // 927 + 225 = 1152 is exactly 768 at 1.5; touching the edge is allowed.
        QTest::newRow("frog at 1.5: stays") << QPoint(874, 618) << QSize(144, 150) << screen << 1.5 << QPoint(874, 618);
        QTest::newRow("frog at 2: stays") << QPoint(874, 618) << QSize(144, 150) << screen << 2.0 << QPoint(874, 618);
        // A popup menu pushed against the right edge.
        QTest::newRow("menu at 1.5: one column left, not 1385 + 152 = 1537")
            << QPoint(923, 500) << QSize(101, 60) << screen << 1.5 << QPoint(922, 500);
        // One column left gives 1612 + 179 = 1791, within the 1792 device columns of the screen.
        QTest::newRow("menu at 1.75: one column left, not 1614 + 179 = 1793")
            << QPoint(922, 500) << QSize(102, 61) << screen << 1.75 << QPoint(921, 500);
        QTest::newRow("well inside: stays") << QPoint(100, 100) << QSize(101, 61) << screen << 1.5 << QPoint(100, 100);
        // No move can make it fit, so the corner stays at the origin instead of going negative.
        QTest::newRow("larger than the screen: keeps the left and top")
            << QPoint(0, 0) << QSize(1100, 800) << screen << 1.25 << QPoint(0, 0);
        // The edges are measured in desktop coordinates, the area's corner included. The width
        // fits, 2373 + 180 = 2553 against 2560, and only the row has to change.
        QTest::newRow("a second monitor to the right")
            << QPoint(1898, 618) << QSize(144, 150) << QRect(1024, 0, 1024, 768) << 1.25 << QPoint(1898, 617);
    }

    void insideOnDevice()
    {
        QFETCH(QPoint, at);
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(qreal, ratio);
        QFETCH(QPoint, expected);
        const QPoint fitted = windowing::insideOnDevice(at, size, area, ratio);
        QCOMPARE(fitted, expected);
        // Besides the exact place, the rule itself is checked with device(). A window wider than
        // the area cannot meet it, so that axis is left out; the height is judged separately
        // below.
        if (size.width() <= area.width())
            QVERIFY(
                device(fitted.x(), ratio) + device(size.width(), ratio) <= device(area.left() + area.width(), ratio));
        // The edge is top() + height(), one past the last row; bottom() would be one less and
        // would reject a window that just touches it.
        if (size.height() <= area.height())
            QVERIFY(
                device(fitted.y(), ratio) + device(size.height(), ratio) <= device(area.top() + area.height(), ratio));
    }

    // The frog's 144 x 150 window beside a 399 x 300 menu: the corner of the free area
    // of the menu's monitor, at that monitor's ratio.
    void cornerOfHoldingMonitor_data()
    {
        // The menu's frame only selects the monitor; where the menu stands on it does not change
        // the corner.
        QTest::addColumn<QRect>("menu");
        QTest::addColumn<QList<Monitor>>("monitors");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1024, 768);
        // Whole rectangle first, then the part free of panels, then the ratio. Without panels the
        // first two are equal.
        const Monitor plain { screen, screen, 1 };
        const QRect second(1024, 0, 1920, 1080);
        QTest::newRow("one monitor") << QRect(312, 234, 399, 300) << QList<Monitor> { plain } << true
                                     << QPoint(874, 618);
        QTest::newRow("above a bottom panel")
            << QRect(312, 234, 399, 300) << QList<Monitor> { { screen, QRect(0, 0, 1024, 728), 1 } } << true
            << QPoint(874, 578);
        // The menu lies on the second monitor, so the corner comes from its free area: 2944 - 150
        // = 2794 and 1040 - 150 = 890.
        QTest::newRow("the menu's monitor, with its own panel")
            << QRect(1500, 300, 399, 300) << QList<Monitor> { plain, { second, QRect(1024, 0, 1920, 1040), 1 } } << true
            << QPoint(2794, 890);
        // At the first monitor's ratio of 1 the row would stay at 618; 617 shows that 1.25 was
        // used.
        QTest::newRow("the menu's monitor's ratio, not the first one's")
            << QRect(1500, 300, 399, 300)
            << QList<Monitor> { plain, { QRect(1024, 0, 1024, 768), QRect(1024, 0, 1024, 768), 1.25 } } << true
            << QPoint(1898, 617);
        // At 1.25 the corner (874, 578) would end at device row 723 + 188 = 911, one past
        // the free area's 910, though well inside the whole screen.
        QTest::newRow("inside the free area in device pixels")
            << QRect(312, 234, 399, 300) << QList<Monitor> { { screen, QRect(0, 0, 1024, 728), 1.25 } } << true
            << QPoint(874, 577);
        // With nothing to hold the menu there is no corner, and the result is an empty optional,
        // not a default point.
        QTest::newRow("no monitor") << QRect(312, 234, 399, 300) << QList<Monitor> {} << false << QPoint();
    }

    void cornerOfHoldingMonitor()
    {
        QFETCH(QRect, menu);
        QFETCH(QList<Monitor>, monitors);
        QFETCH(bool, placed);
        QFETCH(QPoint, expected);
        const std::optional<QPoint> at = windowing::cornerOfHoldingMonitor(menu, monitors, QSize(144, 150));
        // Checked before the value is read: QCOMPARE leaves the test on a mismatch, so the
        // dereference below is reached only with a value present.
        QCOMPARE(at.has_value(), placed);
        if (placed)
            QCOMPARE(*at, expected);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
