/*
 * Checks the window geometry as plain numbers, without creating a window. One table holds the full
 * layout of levels 1 to 3, from which the client size is computed and compared; other levels must
 * give an empty layout. A second table checks how a control keeps its distance from the right edge
 * when the client width changes, by moving or by stretching.
 */
#include "windowlayout.h"

#include <QtTest>

class TestWindowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutTable_data();
    void layoutTable();
    void layoutOfOtherLevelIsEmpty();
    void followEdges_data();
    void followEdges();
};

void TestWindowLayout::layoutTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("stripLeft");
    QTest::addColumn<int>("stripHeight");
    QTest::addColumn<int>("gridLeft");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<QPoint>("lblX");
    QTest::addColumn<int>("bevelTop");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("client");
    // The numbers hang together: the strip starts 10 px after the image (8 + 199 + 10 = 217), the
    // table 10 px after the 33 px strip (217 + 33 + 10 = 260), and the client area is 2 px
    // narrower and 21 px lower than the outer size. Each level adds 66 px to both sides of the
    // image and the window.
    QTest::newRow("level 1") << 1 << QSize(199, 199) << 217 << 166 << 260 << 199 << QPoint(207, 195) << 220 << 228
                             << QSize(387, 304) << QSize(385, 283);
    QTest::newRow("level 2") << 2 << QSize(265, 265) << 283 << 232 << 326 << 265 << QPoint(273, 261) << 286 << 294
                             << QSize(453, 370) << QSize(451, 349);
    QTest::newRow("level 3") << 3 << QSize(331, 331) << 349 << 298 << 392 << 331 << QPoint(339, 327) << 352 << 360
                             << QSize(519, 436) << QSize(517, 415);
}

void TestWindowLayout::layoutTable()
{
    QFETCH(int, level);
    QFETCH(QSize, image);
    QFETCH(int, stripLeft);
    QFETCH(int, stripHeight);
    QFETCH(int, gridLeft);
    QFETCH(int, gridHeight);
    QFETCH(QPoint, lblX);
    QFETCH(int, bevelTop);
    QFETCH(int, buttonTop);
    QFETCH(QSize, outer);
    QFETCH(QSize, client);
    const WindowLayout l = layoutForLevel(level);
    QCOMPARE(l.Image, QRect(QPoint(8, 16), image));
    QCOMPARE(l.ImageR, QRect(stripLeft, 34, 33, stripHeight));
    QCOMPARE(l.GridInput, QRect(gridLeft, 16, 102, gridHeight));
    QCOMPARE(l.lblX, lblX);
    QCOMPARE(l.Bevel1Top, bevelTop);
    QCOMPARE(l.buttonTop, buttonTop);
    QCOMPARE(l.outer, outer);
    // The client area holds every control: the buttons (41 high) and the table.
    QCOMPARE(layoutClientSize(l), client);
    QVERIFY(l.buttonTop + 41 <= client.height());
    // QRect::right() is the last column inside, left + width - 1, hence the strict comparison: 361
    // against 385 at level 1.
    QVERIFY(l.GridInput.right() < client.width());
}

void TestWindowLayout::layoutOfOtherLevelIsEmpty()
{
    // A default QSize is -1 by -1, so a layout of 0 by 0 would fail here.
    QCOMPARE(layoutForLevel(0).outer, QSize());
    QCOMPARE(layoutForLevel(4).outer, QSize());
    QCOMPARE(layoutClientSize(layoutForLevel(0)), QSize());
}

void TestWindowLayout::followEdges_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<QRect>("expected");
    const QRect check(247, 240, 137, 41);
    // The design client is 394 wide and the button ends at 247 + 137 = 384, leaving 10. At 387 its
    // left is 387 - 10 - 137 = 240.
    QTest::newRow("btnCheckErrors moves, 10 px from the right at 387")
        << check << false << 387 << QRect(240, 240, 137, 41);
    QTest::newRow("btnCheckErrors at client 513") << check << false << 513 << QRect(366, 240, 137, 41);
    // Stretching keeps the left edge and changes the width: 387 - 9 - 8 = 370.
    QTest::newRow("TfOne Bevel1 stretches, 9 px from the right")
        << QRect(8, 232, 377, 2) << true << 387 << QRect(8, 232, 370, 2);
    QTest::newRow("TfTwo Bevel1 stretches, 10 px from the right")
        << QRect(8, 232, 376, 2) << true << 387 << QRect(8, 232, 369, 2);
}

void TestWindowLayout::followEdges()
{
    QFETCH(QRect, design);
    QFETCH(bool, stretch);
    QFETCH(int, clientWidth);
    QFETCH(QRect, expected);
    QCOMPARE(followRightEdge(design, 394, design, clientWidth, stretch), expected);
    // The same in every row: the height grows by 304 - 287 = 17, so the top goes from 220 to 237
    // and the size stays.
    QCOMPARE(followBottomEdge(QRect(8, 220, 370, 2), 287, 304), QRect(8, 237, 370, 2));
}

QTEST_GUILESS_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
