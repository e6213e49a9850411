/*
 * Checks the corner at which centredIn places a size inside a rectangle, against expected points
 * written out as numbers. Qt Test runs centredIn_data first, then calls the centredIn slot once
 * per row, which fetches its values by column name.
 */
#include "centring.h"

#include <QtTest>

class TestCentring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredIn_data();
    void centredIn();
};

void TestCentring::centredIn_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("menu on a 1024 x 768 screen") << QRect(0, 0, 1024, 768) << QSize(399, 300) << QPoint(312, 234);
    QTest::newRow("odd room: the extra pixel right and below")
        << QRect(0, 0, 400, 301) << QSize(127, 100) << QPoint(136, 100);
    QTest::newRow("same size: the area's corner") << QRect(10, 20, 300, 200) << QSize(300, 200) << QPoint(10, 20);
    QTest::newRow("second monitor to the right") << QRect(1024, 0, 1280, 1024) << QSize(400, 300) << QPoint(1464, 362);
    QTest::newRow("monitor left of and above the origin")
        << QRect(-1280, -200, 1280, 1024) << QSize(400, 300) << QPoint(-840, 162);
    QTest::newRow("larger than the area: out by as much on both sides")
        << QRect(0, 0, 800, 600) << QSize(1000, 700) << QPoint(-100, -50);
    // Width: 100 - 127 = -27 halves to -13, so x = 50 - 13 = 37; rounding down would give 36.
    // Height: -1 halves to 0, so y stays 50.
    QTest::newRow("larger by an odd amount truncates towards zero")
        << QRect(50, 50, 100, 100) << QSize(127, 101) << QPoint(37, 50);
    QTest::newRow("empty outer: the area's centre") << QRect(0, 0, 1024, 768) << QSize(0, 0) << QPoint(512, 384);
}

void TestCentring::centredIn()
{
    QFETCH(QRect, area);
    QFETCH(QSize, outer);
    QFETCH(QPoint, topLeft);
    // The leading :: is needed: inside the class the plain name finds this slot.
    QCOMPARE(::centredIn(area, outer), topLeft);
}

QTEST_GUILESS_MAIN(TestCentring)
#include "tst_centring.moc"
