// A window placed against the screen's right or bottom edge stays on the
// screen in device pixels at every ratio, moved back by whole logical pixels
// only as far as that takes.
#include "screenfit.h"

#include <QtTest>

#include <cmath>

namespace
{
// Halves round up, for negative positions too: 772.5 becomes 773 and -0.5 becomes 0. Position and
// size go through this separately, so two halves can add a pixel that the unrounded sum does not
// have.
int device(int v, qreal ratio)
{
    return int(std::floor(v * ratio + 0.5));
}
}

class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        // 618 * 1.25 is 772.5 and 150 * 1.25 is 187.5, so both round up and pass the edge at 960.
        // At 617 the top is 771 and the bottom 959.
        QTest::newRow("frog at 1.25: one row up, not 773 + 188 = 961")
            << QPoint(874, 618) << QSize(144, 150) << screen << 1.25 << QPoint(874, 617);
        QTest::newRow("frog at 1.5: stays") << QPoint(874, 618) << QSize(144, 150) << screen << 1.5 << QPoint(874, 618);
        QTest::newRow("frog at 2: stays") << QPoint(874, 618) << QSize(144, 150) << screen << 2.0 << QPoint(874, 618);
        // A popup menu pushed against the right edge.
        QTest::newRow("menu at 1.5: one column left, not 1385 + 152 = 1537")
            << QPoint(923, 500) << QSize(101, 60) << screen << 1.5 << QPoint(922, 500);
        QTest::newRow("menu at 1.75: one column left, not 1614 + 179 = 1793")
            << QPoint(922, 500) << QSize(102, 61) << screen << 1.75 << QPoint(921, 500);
        QTest::newRow("well inside: stays") << QPoint(100, 100) << QSize(101, 61) << screen << 1.5 << QPoint(100, 100);
        // Both sides exceed the area, so neither edge check in the test runs and this row pins the
        // position alone.
        QTest::newRow("larger than the screen: keeps the left and top")
            << QPoint(0, 0) << QSize(1100, 800) << screen << 1.25 << QPoint(0, 0);
        // Only y moves: across, 2373 + 180 = 2553 stays within the right edge at 2560. The area
        // starts at x 1024, so its width alone does not give that edge.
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
        const QPoint fitted = screenfit::insideOnDevice(at, size, area, ratio);
        QCOMPARE(fitted, expected);
        // The edge is left plus width because QRect::right() is one less. A window wider than the
        // area cannot meet this bound, so it is exempt.
        if (size.width() <= area.width())
            QVERIFY(
                device(fitted.x(), ratio) + device(size.width(), ratio) <= device(area.left() + area.width(), ratio));
        if (size.height() <= area.height())
            QVERIFY(
                device(fitted.y(), ratio) + device(size.height(), ratio) <= device(area.top() + area.height(), ratio));
    }
};

QTEST_GUILESS_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
