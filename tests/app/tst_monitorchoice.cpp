/*
 * Table-driven checks of two geometry functions: which monitor a window frame counts as being on,
 * and which point of a monitor's available area the character gets. Qt Test feeds the rows of a
 * _data slot, one by one, to the slot of the same name, which compares a single result. The
 * rectangles are plain numbers, so no screen is needed.
 */
#include "monitorchoice.h"

#include <QtTest>

class TestMonitorChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monitorHolding_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<int>("expected");
        const QRect left(0, 0, 1024, 768);
        const QRect right(1024, 0, 1920, 1080);
        const QRect below(0, 768, 800, 600);
        // The result is an index into the list, so an empty list has to give -1.
        QTest::newRow("no monitor") << QRect(10, 10, 399, 300) << QList<QRect> {} << -1;
        QTest::newRow("one monitor, inside") << QRect(312, 234, 399, 300) << QList<QRect> { left } << 0;
        QTest::newRow("one monitor, far off it") << QRect(5000, 5000, 399, 300) << QList<QRect> { left } << 0;
        QTest::newRow("wholly on the second") << QRect(1500, 300, 399, 300) << QList<QRect> { left, right } << 1;
        // The frame starts at x = 774: 250 of its 399 columns are on the first monitor, 149 on the
        // second.
        QTest::newRow("astride, more on the first")
            << QRect(1024 - 250, 100, 399, 300) << QList<QRect> { left, right } << 0;
        QTest::newRow("astride, more on the second")
            << QRect(1024 - 150, 100, 399, 300) << QList<QRect> { left, right } << 1;
        // Here 200 columns fall on either side, and the tie goes to the lower index.
        QTest::newRow("astride, equal shares: the first")
            << QRect(1024 - 200, 100, 400, 300) << QList<QRect> { left, right } << 0;
        QTest::newRow("off every monitor: the nearest centre")
            << QRect(3200, 500, 399, 300) << QList<QRect> { left, right } << 1;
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
        QCOMPARE(monitorchoice::monitorHolding(frame, monitors), expected);
    }

    void characterPoint_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // The point lies 150 in from x + width and y + height: 1024 - 150 = 874, 768 - 150 = 618.
        // QRect::right() and bottom() are one less than these sums and would give 873 and 617.
        QTest::newRow("1024 x 768 without panels") << QRect(0, 0, 1024, 768) << QPoint(874, 618);
        QTest::newRow("bottom panel of 40") << QRect(0, 0, 1024, 728) << QPoint(874, 578);
        QTest::newRow("right panel of 64") << QRect(0, 0, 960, 768) << QPoint(810, 618);
        QTest::newRow("top and left panels") << QRect(48, 32, 976, 736) << QPoint(874, 618);
        QTest::newRow("second monitor with a bottom panel") << QRect(1024, 0, 1920, 1040) << QPoint(2794, 890);
        QTest::newRow("monitor left of the origin") << QRect(-1280, 0, 1280, 1024) << QPoint(-150, 874);
    }

    void characterPoint()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(monitorchoice::characterPoint(available), expected);
    }
};

QTEST_GUILESS_MAIN(TestMonitorChoice)
#include "tst_monitorchoice.moc"
