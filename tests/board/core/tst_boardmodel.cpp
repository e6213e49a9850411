#include "boardstate.h"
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

void TestBoardModel::colorBoundary()
{
    QCOMPARE(toQColor(colors::clRed), QColor(255, 0, 0));
    QCOMPARE(toQColor(colors::clGreen), QColor(0, 128, 0));
    QCOMPARE(toQColor(colors::clNavy), QColor(0, 0, 128));
    QCOMPARE(fromQColor(QColor(255, 0, 0)), colors::clRed);
}

QTEST_GUILESS_MAIN(TestBoardModel)
#include "tst_boardmodel.moc"
