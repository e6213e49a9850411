#include "outline.h"

#include <QtTest>

namespace
{

// One-pixel squares of a chessboard: the most rectangles an outline of its size can need.
QRegion chessboard(int size)
{
    QRegion region;
    for (int y = 0; y < size; ++y) {
        QRegion row;
        for (int x = y % 2; x < size; x += 2)
            row += QRect(x, y, 1, 1);
        region += row;
    }
    return region;
}

}

class TestOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundedOutlineCoversTheShape_data()
    {
        QTest::addColumn<QRegion>("shape");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("asItIs");
        QTest::newRow("a round frog") << QRegion(10, 20, 200, 180, QRegion::Ellipse) << outline::MaxRectangles << true;
        QTest::newRow("a ragged frog of 180,000 rectangles")
            << chessboard(600).translated(5, 7) << outline::MaxRectangles << false;
        QTest::newRow("just at the limit") << chessboard(8) << 32 << true;
        QTest::newRow("one past the limit") << chessboard(8) << 31 << false;
        // No grid keeps within one rectangle but the bounding box.
        QTest::newRow("only the box will do") << (QRegion(0, 0, 3, 1) + QRegion(0, 0, 1, 3)) << 1 << false;
    }

    // However ragged, the outline the window gets is within the bound and holds
    // every pixel of the frog, so the frog always shows.
    void boundedOutlineCoversTheShape()
    {
        QFETCH(QRegion, shape);
        QFETCH(int, limit);
        QFETCH(bool, asItIs);
        QCOMPARE(shape.rectCount() <= limit, asItIs);
        const QRegion outline = outline::bounded(shape, limit);
        QVERIFY2(outline.rectCount() <= limit, QByteArray::number(outline.rectCount()).constData());
        QVERIFY((shape - outline).isEmpty());
        QVERIFY((outline - shape.boundingRect()).isEmpty());
        if (asItIs)
            QCOMPARE(outline, shape);
        else
            QVERIFY(outline != shape);
    }
};

QTEST_GUILESS_MAIN(TestOutline)
#include "tst_outline.moc"
