#include "boardstate.h"
#include "drawboard.h"
#include "geometry.h"
#include "leveltable.h"
#include "tcolor.h"

#include <QtTest>

class TestBoardModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelTable_data();
    void levelTable();
    void otherLevelKeepsDimensions();
    void clearBoardClearsEveryEntry();
    void geometry_data();
    void geometry();
    void playableCells();
    void layoutTable_data();
    void layoutTable();
    void layoutOfOtherLevelIsEmpty();
    void clientSizeFromFrame();
    void followEdges_data();
    void followEdges();
    void colorBoundary();
};

void TestBoardModel::levelTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("level 1 easy: 5 pictures on 6 x 6") << 1 << 5 << 6 << 6;
    QTest::newRow("level 2 normal: 7 pictures on 8 x 8") << 2 << 7 << 8 << 8;
    QTest::newRow("level 3 hard: 9 pictures on 10 x 10") << 3 << 9 << 10 << 10;
}

void TestBoardModel::levelTable()
{
    QFETCH(int, level);
    QFETCH(int, pictures);
    QFETCH(int, cols);
    QFETCH(int, rows);
    BoardState s;
    s.applyLevel(level);
    QCOMPARE(s.PictureCount, pictures);
    QCOMPARE(s.BoardCols, cols);
    QCOMPARE(s.BoardRows, rows);
    QCOMPARE(s.CellWidth, 33);
    QCOMPARE(s.CellHeight, 33);
    QVERIFY(levelDims(level).has_value());
}

void TestBoardModel::otherLevelKeepsDimensions()
{
    BoardState s;
    QCOMPARE(s.PictureCount, 0);
    QCOMPARE(s.BoardCols, 0);
    QCOMPARE(s.CellWidth, 0);
    // Before any valid level only the cell size is set.
    s.applyLevel(0);
    QCOMPARE(s.PictureCount, 0);
    QCOMPARE(s.BoardRows, 0);
    QCOMPARE(s.CellWidth, 33);
    s.applyLevel(2);
    for (int bad : { 0, 4, -1, 1 << 30 }) {
        s.CellWidth = 0;
        s.applyLevel(bad);
        QCOMPARE(s.PictureCount, 7);
        QCOMPARE(s.BoardCols, 8);
        QCOMPARE(s.BoardRows, 8);
        QCOMPARE(s.CellWidth, 33);
        QVERIFY(!levelDims(bad).has_value());
    }
}

void TestBoardModel::clearBoardClearsEveryEntry()
{
    BoardState s;
    for (auto& column : s.Board)
        column.fill(-1);
    s.Board[255][255] = 9;
    s.clearBoard();
    for (const auto& column : s.Board)
        for (qint32 v : column)
            QCOMPARE(v, 0);
}

void TestBoardModel::geometry_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("Y");
    QTest::newRow("level 1 top-left pixel: column 0 row 0, Y 5") << 1 << QPoint(0, 0) << 0 << 0 << 0 << 5;
    QTest::newRow("level 1 last pixel of cell 0,0") << 1 << QPoint(32, 32) << 0 << 0 << 0 << 5;
    QTest::newRow("level 1 grid line 33 starts cell 1,1") << 1 << QPoint(33, 33) << 1 << 1 << 1 << 4;
    QTest::newRow("level 1 bottom-left corner cell is X 0 Y 0") << 1 << QPoint(10, 170) << 0 << 5 << 0 << 0;
    QTest::newRow("level 1 closing frame pixel gives column 6 row 6") << 1 << QPoint(198, 198) << 6 << 6 << 6 << -1;
    QTest::newRow("level 3 top-right data cell X 9 Y 9") << 3 << QPoint(300, 20) << 9 << 0 << 9 << 9;
    QTest::newRow("left of the image is no column 0") << 1 << QPoint(-1, -1) << -1 << -1 << -1 << 6;
}

void TestBoardModel::geometry()
{
    QFETCH(int, level);
    QFETCH(QPoint, pixel);
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(int, X);
    QFETCH(int, Y);
    BoardState s;
    s.applyLevel(level);
    const Cell cell = geometry::cellAtPixel(s, pixel);
    QCOMPARE(cell.c, c);
    QCOMPARE(cell.r, r);
    const Coords p = geometry::coordsOfCell(s, cell);
    QCOMPARE(p.X, X);
    QCOMPARE(p.Y, Y);
    QVERIFY(geometry::cellOfCoords(s, p) == cell);
}

void TestBoardModel::playableCells()
{
    for (int level = 1; level <= 3; ++level) {
        BoardState s;
        s.applyLevel(level);
        int playable = 0;
        for (int c = -1; c <= s.BoardCols; ++c) {
            for (int r = -1; r <= s.BoardRows; ++r) {
                const Coords p = geometry::coordsOfCell(s, { c, r });
                const bool expected = p.X >= 1 && p.X <= s.PictureCount && p.Y >= 1 && p.Y <= s.PictureCount;
                QCOMPARE(geometry::isPlayable(s, { c, r }), expected);
                playable += expected;
            }
        }
        QCOMPARE(playable, s.PictureCount * s.PictureCount);
        QVERIFY(!geometry::isPlayable(s, geometry::cellOfCoords(s, { 0, 0 })));
    }
    BoardState s;
    s.applyLevel(1);
    QCOMPARE(geometry::cellBounds(s, { 2, 3 }), QRect(QPoint(66, 99), QPoint(99, 132)));
    QCOMPARE(geometry::cellInside(s, { 2, 3 }), QRect(QPoint(67, 100), QPoint(98, 131)));
    QCOMPARE(geometry::stripPlaceAt(s, 32), 0);
    QCOMPARE(geometry::stripPlaceAt(s, 33), 1);
    QCOMPARE(geometry::stripPlaceAt(s, 165), 5);
}

void TestBoardModel::layoutTable_data()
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
    QTest::newRow("level 1") << 1 << QSize(199, 199) << 217 << 166 << 260 << 199 << QPoint(207, 195) << 220 << 228
                             << QSize(387, 304) << QSize(385, 283);
    QTest::newRow("level 2") << 2 << QSize(265, 265) << 283 << 232 << 326 << 265 << QPoint(273, 261) << 286 << 294
                             << QSize(453, 370) << QSize(451, 349);
    QTest::newRow("level 3") << 3 << QSize(331, 331) << 349 << 298 << 392 << 331 << QPoint(339, 327) << 352 << 360
                             << QSize(519, 436) << QSize(517, 415);
}

void TestBoardModel::layoutTable()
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
    QVERIFY(l.GridInput.right() < client.width());
}

void TestBoardModel::layoutOfOtherLevelIsEmpty()
{
    QCOMPARE(layoutForLevel(0).outer, QSize());
    QCOMPARE(layoutForLevel(4).outer, QSize());
    QCOMPARE(layoutClientSize(layoutForLevel(0)), QSize());
}

void TestBoardModel::clientSizeFromFrame()
{
    QCOMPARE(clientSizeFor(QSize(387, 304), QMargins()), QSize(387, 304));
    QCOMPARE(clientSizeFor(QSize(387, 304), QMargins(3, 22, 3, 3)), QSize(381, 279));
}

void TestBoardModel::followEdges_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<QRect>("expected");
    const QRect check(247, 240, 137, 41);
    QTest::newRow("btnCheckErrors moves, 10 px from the right at 387")
        << check << false << 387 << QRect(240, 240, 137, 41);
    QTest::newRow("btnCheckErrors at client 513") << check << false << 513 << QRect(366, 240, 137, 41);
    QTest::newRow("TfOne Bevel1 stretches, 9 px from the right")
        << QRect(8, 232, 377, 2) << true << 387 << QRect(8, 232, 370, 2);
    QTest::newRow("TfTwo Bevel1 stretches, 10 px from the right")
        << QRect(8, 232, 376, 2) << true << 387 << QRect(8, 232, 369, 2);
}

void TestBoardModel::followEdges()
{
    QFETCH(QRect, design);
    QFETCH(bool, stretch);
    QFETCH(int, clientWidth);
    QFETCH(QRect, expected);
    QCOMPARE(followRightEdge(design, 394, design, clientWidth, stretch), expected);
    QCOMPARE(followBottomEdge(QRect(8, 220, 370, 2), 287, 304), QRect(8, 237, 370, 2));
}

void TestBoardModel::colorBoundary()
{
    QCOMPARE(toQColor(colors::clRed), QColor(255, 0, 0));
    QCOMPARE(toQColor(colors::clGreen), QColor(0, 128, 0));
    QCOMPARE(toQColor(colors::clNavy), QColor(0, 0, 128));
    QCOMPARE(fromQColor(QColor(255, 0, 0)), colors::clRed);
}

QTEST_GUILESS_MAIN(TestBoardModel)
#include "tst_boardmodel.moc"
