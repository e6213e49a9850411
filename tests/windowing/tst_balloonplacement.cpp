/*
 * Checks where a speech bubble goes beside a character: on which side, in which frame, and where
 * in that frame the tip of its tail lies. The tables give the character's corner and either the
 * area or a window to keep clear of, and placeBalloon() must return the exact side, frame and tip.
 * A further test drops the exact numbers and checks two rules over a grid of positions. Frames are
 * in screen coordinates and include the tail, while tips count from the frame's own top-left
 * corner.
 */
#include "balloonplacement.h"

#include <QtTest>

using namespace windowing;

// Needed for the side to be a column in the data tables.
Q_DECLARE_METATYPE(BalloonSide)

class TestBalloonPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A 200 x 100 bubble with a 20-pixel tail beside a 100 x 100 character.
    void sideAndTip_data()
    {
        QTest::addColumn<QPoint>("character");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<BalloonSide>("side");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("tip");
        // Rows marked Left or Right expect a frame of 220 x 100, Above or Below one of 200 x 120:
        // the 20-pixel tail adds to the width or to the height.
        const QRect screen(0, 0, 1024, 768);
        // Aims: left (x + 20, y + 33), right (x + 79, y + 33), top (x + 49, y + 12), bottom (x + 49, y + 87).
        QTest::newRow("room on the left: left, tip at its right edge on the face")
            << QPoint(500, 300) << screen << BalloonSide::Left << QRect(300, 283, 220, 100) << QPoint(219, 50);
        // On the left the frame would start at 80 - 220 = -140, off the screen. Above, it is
        // centred on the aim at 109 - 100 = 9 and ends at row 311, just over the aim's row 312.
        QTest::newRow("at the left edge: above, tip at its bottom edge")
            << QPoint(60, 300) << screen << BalloonSide::Above << QRect(9, 192, 200, 120) << QPoint(100, 119);
        // Left and above both run off the screen. On the right the top would be 33 - 50 = -17, so
        // the frame moves down to 0 and the tip stays on the face at 33 instead of 50.
        QTest::newRow("top left corner: right, tip at its left edge")
            << QPoint(0, 0) << screen << BalloonSide::Right << QRect(80, 0, 220, 100) << QPoint(0, 33);
        // On the right the frame would take columns 80 to 299 of a strip only 250 wide, which
        // leaves the place below.
        QTest::newRow("narrow strip over the character: below")
            << QPoint(0, 0) << QRect(0, 0, 250, 768) << BalloonSide::Below << QRect(0, 88, 200, 120) << QPoint(49, 0);
        QTest::newRow("bottom right corner of a second screen: left")
            << QPoint(1900, 1000) << QRect(1024, 0, 1000, 1100) << BalloonSide::Left << QRect(1700, 983, 220, 100)
            << QPoint(219, 50);
        // Nowhere fits: the side with most on the area, its top-left corner
        // moved onto it, the tip still on the facing edge.
        QTest::newRow("area too small: most kept, top-left corner on the area")
            << QPoint(0, 0) << QRect(0, 0, 150, 90) << BalloonSide::Right << QRect(0, 0, 220, 100) << QPoint(0, 33);
        // Centred on the aim at 949 the frame would start at 849 and end past column 1023. It
        // moves 25 left to 824, and the tip moves 25 right within it, from 100 to 125, so 824 +
        // 125 is still 949.
        QTest::newRow("moved left onto the screen: tip still at the face")
            << QPoint(900, 700) << screen << BalloonSide::Above << QRect(824, 592, 200, 120) << QPoint(125, 119);
    }

    void sideAndTip()
    {
        QFETCH(QPoint, character);
        QFETCH(QRect, area);
        QFETCH(BalloonSide, side);
        QFETCH(QRect, frame);
        QFETCH(QPoint, tip);
        const BalloonPlacement p = placeBalloon(QRect(character, QSize(100, 100)), QSize(200, 100), area, 20);
        QCOMPARE(p.side, side);
        QCOMPARE(p.frame, frame);
        QCOMPARE(p.tip, tip);
    }

    // The same bubble beside a character in the screen's bottom-right corner
    // (where the game's frog sits), with a window the child works in: the
    // bubble keeps clear of it where it can, its tail still at the face.
    void keepsClearOfTheWorkWindow_data()
    {
        QTest::addColumn<QPoint>("character");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<BalloonSide>("side");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("tip");
        // Left of (874, 618) the bubble stands at (674, 601, 220, 100), its
        // tail at (894, 651); the hard level's window reaches row 601.
        QTest::newRow("window elsewhere: where it stood")
            << QPoint(874, 618) << QRect(0, 0, 300, 300) << BalloonSide::Left << QRect(674, 601, 220, 100)
            << QPoint(219, 50);
        // The window covers rows 166 to 601 and the bubble starts at 601, so one row down clears
        // it; the tip goes from 50 to 49 to stay at row 651.
        QTest::newRow("over the window's last row: slid down below it")
            << QPoint(874, 618) << QRect(252, 166, 519, 436) << BalloonSide::Left << QRect(674, 602, 220, 100)
            << QPoint(219, 49);
        // The window starts at row 690, so the bubble moves up to end at 689, and the tip drops to
        // 61.
        QTest::newRow("over the window's corner: slid up above it")
            << QPoint(874, 618) << QRect(600, 690, 300, 78) << BalloonSide::Left << QRect(674, 590, 220, 100)
            << QPoint(219, 61);
        // Clearing row 640 would put the top at 641 and the tip only 10 from the corner. Above,
        // the bubble starts at column 823, past the window's last column 770.
        QTest::newRow("too far over for the tail: above, clear of it")
            << QPoint(874, 618) << QRect(252, 166, 519, 475) << BalloonSide::Above << QRect(823, 510, 200, 120)
            << QPoint(100, 119);
        // The tip stops 20 from the bubble's corner, which fixes the top at 651 - 20 = 631, though
        // the window reaches down to row 699.
        QTest::newRow("nowhere clear: left, as little over it as the tail allows")
            << QPoint(874, 618) << QRect(0, 0, 1024, 700) << BalloonSide::Left << QRect(674, 631, 220, 100)
            << QPoint(219, 20);
        // Above (60, 300) the bubble stands at (9, 192, 200, 120), its tail at (109, 312).
        QTest::newRow("above, over the window's right edge: slid right of it")
            << QPoint(60, 300) << QRect(0, 100, 60, 150) << BalloonSide::Above << QRect(60, 192, 200, 120)
            << QPoint(49, 119);
        // Clearing column 149 would need a start at 150, right of the aim at 109. On the right the
        // bubble starts at row 283, below the window's last row 249.
        QTest::newRow("above, too far over: right, clear of it")
            << QPoint(60, 300) << QRect(0, 100, 150, 150) << BalloonSide::Right << QRect(140, 283, 220, 100)
            << QPoint(0, 50);
    }

    void keepsClearOfTheWorkWindow()
    {
        QFETCH(QPoint, character);
        QFETCH(QRect, window);
        QFETCH(BalloonSide, side);
        QFETCH(QRect, frame);
        QFETCH(QPoint, tip);
        const BalloonPlacement p
            = placeBalloon(QRect(character, QSize(100, 100)), QSize(200, 100), QRect(0, 0, 1024, 768), 20, window);
        QCOMPARE(p.side, side);
        QCOMPARE(p.frame, frame);
        QCOMPARE(p.tip, tip);
    }

    void everyPlacementFitsAFittingArea_data()
    {
        QTest::addColumn<QPoint>("character");
        QTest::addColumn<QRect>("window");
        // The empty rectangle stands for no window to avoid.
        const QRect windows[]
            = { QRect(), QRect(253, 166, 519, 436), QRect(0, 0, 1024, 700), QRect(400, 300, 300, 300) };
        // Five columns by five rows by four windows make 100 cases, with characters wholly off the
        // screen among them. The row name holds all the numbers needed to repeat one.
        for (int x : { -300, 0, 400, 924, 1200 })
            for (int y : { -300, 0, 300, 668, 900 })
                for (const QRect& w : windows)
                    QTest::addRow("character at %d,%d, window %d,%d %dx%d", x, y, w.x(), w.y(), w.width(), w.height())
                        << QPoint(x, y) << w;
    }

    // Wherever the character and the window: the bubble on the area, the tip
    // on the bubble's facing edge.
    void everyPlacementFitsAFittingArea()
    {
        QFETCH(QPoint, character);
        QFETCH(QRect, window);
        const QRect area(0, 0, 1024, 768);
        const BalloonPlacement p = placeBalloon(QRect(character, QSize(100, 100)), QSize(200, 100), area, 20, window);
        QVERIFY(area.contains(p.frame));
        // The tip is relative to the frame, so it is checked against the frame's size moved to the
        // origin.
        const QRect own(QPoint(0, 0), p.frame.size());
        QVERIFY(own.contains(p.tip));
        // right() and bottom() are the last pixel inside a QRect, so a 220-wide frame has its
        // right edge at 219, matching the tips in the tables above.
        const bool onEdge = p.side == BalloonSide::Left ? p.tip.x() == own.right()
            : p.side == BalloonSide::Right              ? p.tip.x() == 0
            : p.side == BalloonSide::Above              ? p.tip.y() == own.bottom()
                                                        : p.tip.y() == 0;
        QVERIFY(onEdge);
    }

    void tailTakesRoomOnTheFacingEdge_data()
    {
        QTest::addColumn<BalloonSide>("side");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("left of the character: right edge") << BalloonSide::Left << QMargins(0, 0, 7, 0);
        QTest::newRow("above: bottom edge") << BalloonSide::Above << QMargins(0, 0, 0, 7);
        QTest::newRow("right: left edge") << BalloonSide::Right << QMargins(7, 0, 0, 0);
        QTest::newRow("below: top edge") << BalloonSide::Below << QMargins(0, 7, 0, 0);
    }

    void tailTakesRoomOnTheFacingEdge()
    {
        QFETCH(BalloonSide, side);
        QFETCH(QMargins, margins);
        // The tail's length must appear on the edge that faces the character and leave the other
        // three at 0.
        QCOMPARE(tailMargins(side, 7), margins);
    }
};

QTEST_GUILESS_MAIN(TestBalloonPlacement)
#include "tst_balloonplacement.moc"
