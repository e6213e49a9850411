/*
 * Checks where a speech bubble with a tail goes beside a character and where the tail's tip lands.
 * The first group gives placeBalloon a character and an area and compares the side, frame and tip
 * it returns. The second tries positions inside and outside a screen-sized area and asks only that
 * frame and tip stay in bounds. The last checks that tailMargins reserves the tail's depth on the
 * edge facing the character.
 */
#include "balloonplacement.h"

#include <QtTest>

// The data tables store BalloonSide values as QVariant, so the type must be known to Qt's
// meta-type system.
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
        // The tip is counted from the frame's top-left corner, not from the screen: in the first
        // row 300 + 219 = 519, one pixel short of the left aim at x = 520.
        QTest::addColumn<QPoint>("tip");
        const QRect screen(0, 0, 1024, 768);
        // Aims: left (x + 20, y + 33), right (x + 79, y + 33), top (x + 49, y + 12), bottom (x + 49, y + 87).
        QTest::newRow("room on the left: left, tip at its right edge on the face")
            << QPoint(500, 300) << screen << BalloonSide::Left << QRect(300, 283, 220, 100) << QPoint(219, 50);
        QTest::newRow("at the left edge: above, tip at its bottom edge")
            << QPoint(60, 300) << screen << BalloonSide::Above << QRect(9, 192, 200, 120) << QPoint(100, 119);
        // Centred on the aim, the frame would start at y = 33 - 50 = -17. It is moved down to 0,
        // so the tip sits at 33 instead of 50.
        QTest::newRow("top left corner: right, tip at its left edge")
            << QPoint(0, 0) << screen << BalloonSide::Right << QRect(80, 0, 220, 100) << QPoint(0, 33);
        QTest::newRow("narrow strip over the character: below")
            << QPoint(0, 0) << QRect(0, 0, 250, 768) << BalloonSide::Below << QRect(0, 88, 200, 120) << QPoint(49, 0);
        QTest::newRow("bottom right corner of a second screen: left")
            << QPoint(1900, 1000) << QRect(1024, 0, 1000, 1100) << BalloonSide::Left << QRect(1700, 983, 220, 100)
            << QPoint(219, 50);
        // Nowhere fits: the side with most on the area, its top-left corner
        // moved onto it, the tip still on the facing edge.
        QTest::newRow("area too small: most kept, top-left corner on the area")
            << QPoint(0, 0) << QRect(0, 0, 150, 90) << BalloonSide::Right << QRect(0, 0, 220, 100) << QPoint(0, 33);
        // Centred on x = 949 the frame would end at 1048. Moving it left by 25, to end at 1023,
        // shifts the tip from 100 to 125.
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

    void everyPlacementFitsAFittingArea_data()
    {
        QTest::addColumn<QPoint>("character");
        // 924 and 668 put the character flush with the right and bottom edges (1024 - 100 and 768
        // - 100), while -300, 1200 and 900 put it wholly outside.
        for (int x : { -300, 0, 400, 924, 1200 })
            for (int y : { -300, 0, 300, 668, 900 })
                QTest::addRow("character at %d,%d", x, y) << QPoint(x, y);
    }

    void everyPlacementFitsAFittingArea()
    {
        QFETCH(QPoint, character);
        const QRect area(0, 0, 1024, 768);
        const BalloonPlacement p = placeBalloon(QRect(character, QSize(100, 100)), QSize(200, 100), area, 20);
        QVERIFY(area.contains(p.frame));
        QVERIFY(QRect(QPoint(0, 0), p.frame.size()).contains(p.tip));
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
        QCOMPARE(tailMargins(side, 7), margins);
    }
};

QTEST_GUILESS_MAIN(TestBalloonPlacement)
#include "tst_balloonplacement.moc"
