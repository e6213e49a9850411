/*
 * Checks the board's data without painting anything. Applying a level must fill in the picture
 * count, the board's dimensions and the cell size, and clearing must zero the board. Unknown
 * levels must leave the dimensions alone, and colours must convert between TColor and QColor.
 */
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
        // Zeroed in each pass so that the 33 found below must come from this call: an unknown
        // level still sets the cell size.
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
    // Filled with a non-zero value first, so an entry that clearBoard skipped would show.
    for (auto& column : s.Board)
        column.fill(-1);
    s.Board[255][255] = 9;
    s.clearBoard();
    for (const auto& column : s.Board)
        for (qint32 v : column)
            QCOMPARE(v, 0);
}

void TestBoardModel::colorBoundary()
{
    // Red and navy would come out exchanged if the conversion mixed up the byte order.
    QCOMPARE(toQColor(colors::clRed), QColor(255, 0, 0));
    QCOMPARE(toQColor(colors::clGreen), QColor(0, 128, 0));
    QCOMPARE(toQColor(colors::clNavy), QColor(0, 0, 128));
    QCOMPARE(fromQColor(QColor(255, 0, 0)), colors::clRed);
}

// Nothing here draws or uses fonts, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestBoardModel)
#include "tst_boardmodel.moc"
