#include "boardfixture.h"
#include "entryplacement.h"
#include "scriptedrandom.h"

#include <QSet>
#include <QtTest>
#include <memory>

namespace
{

int nonZeroEntries(const BoardState& s)
{
    int count = 0;
    for (const auto& column : s.Board)
        for (const qint32 v : column)
            count += v != 0;
    return count;
}

}

class TestEntryPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheScript();
    void realSourceKeepsToPlayableCells_data();
    void realSourceKeepsToPlayableCells();
    void outOfRangeDrawsAreRedrawn();
    void boardWithoutRoomPlacesNothing();
};

// Column 0 is drawn again; a taken cell makes both column and row be drawn again,
// the column first; rows are asked for in 0 ... BoardRows - 2.
void TestEntryPlacement::followsTheScript()
{
    auto s = boardAtLevel(1);
    ScriptedRandom random({
        0, 0, 3, 2, // picture 1: column 0 twice, then (3, 2)
        3, 2, 0, 5, 4, // picture 2: (3, 2) is taken; column 0 again, then (5, 4)
        1, 0, // picture 3: (1, 0)
        5, 4, 5, 3, // picture 4: (5, 4) is taken; the same column, another row
        2, 1, // picture 5: (2, 1)
    });
    const QVector<Cell> cells = placeEntryPictures(*s, random);

    QVERIFY(!random.exhausted);
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(random.seeds, 1);
    const QVector<int> expectedRequests { -1, 6, 6, 6, 5, 6, 5, 6, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5 };
    QCOMPARE(random.requests, expectedRequests);

    const QVector<Cell> expected { { 3, 2 }, { 5, 4 }, { 1, 0 }, { 5, 3 }, { 2, 1 } };
    QCOMPARE(cells.size(), expected.size());
    for (int k = 0; k < expected.size(); ++k) {
        QCOMPARE(cells[k].c, expected[k].c);
        QCOMPARE(cells[k].r, expected[k].r);
        QCOMPARE(s->Board[expected[k].c][expected[k].r], k + 1);
    }
    QCOMPARE(nonZeroEntries(*s), 5);
}

void TestEntryPlacement::realSourceKeepsToPlayableCells_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

// Over many tasks: every picture on a playable cell, no two on one cell, Board holding
// exactly the task's cells, and every playable cell used by some task.
void TestEntryPlacement::realSourceKeepsToPlayableCells()
{
    QFETCH(int, level);
    auto s = boardAtLevel(level);
    ClockRandom random;
    QSet<int> used;
    const int tasks = 2000;
    for (int task = 0; task < tasks; ++task) {
        s->clearBoard();
        const QVector<Cell> cells = placeEntryPictures(*s, random);
        QCOMPARE(cells.size(), s->PictureCount);
        QSet<int> distinct;
        for (int k = 0; k < cells.size(); ++k) {
            const Cell cell = cells[k];
            QVERIFY2(cell.c >= 1 && cell.c <= s->BoardCols - 1, qPrintable(QString::number(cell.c)));
            QVERIFY2(cell.r >= 0 && cell.r <= s->BoardRows - 2, qPrintable(QString::number(cell.r)));
            QCOMPARE(s->Board[cell.c][cell.r], k + 1);
            distinct.insert(cell.c * 256 + cell.r);
            used.insert(cell.c * 256 + cell.r);
        }
        QCOMPARE(distinct.size(), s->PictureCount);
        if (task < 20)
            QCOMPARE(nonZeroEntries(*s), s->PictureCount);
    }
    QCOMPARE(used.size(), (s->BoardCols - 1) * (s->BoardRows - 1));
}

// A source that answers outside the range asked for never makes the board be indexed
// outside its cells; such answers are drawn again.
void TestEntryPlacement::outOfRangeDrawsAreRedrawn()
{
    auto s = boardAtLevel(1);
    ScriptedRandom random({ -1, 6, 2, 5, 2, -1, 2, 1, 3, 0, 4, 0, 5, 0, 1, 4 });
    const QVector<Cell> cells = placeEntryPictures(*s, random);
    QVERIFY(!random.exhausted);
    const QVector<Cell> expected { { 2, 1 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 1, 4 } };
    QCOMPARE(cells.size(), expected.size());
    for (int k = 0; k < expected.size(); ++k)
        QVERIFY(cells[k] == expected[k]);
}

void TestEntryPlacement::boardWithoutRoomPlacesNothing()
{
    auto s = std::make_unique<BoardState>();
    ScriptedRandom random;
    QVERIFY(placeEntryPictures(*s, random).isEmpty());
    s->PictureCount = 30;
    s->BoardCols = 6;
    s->BoardRows = 6;
    QVERIFY(placeEntryPictures(*s, random).isEmpty());
    QCOMPARE(nonZeroEntries(*s), 0);
    QVERIFY(random.requests.isEmpty());
}

QTEST_GUILESS_MAIN(TestEntryPlacement)
#include "tst_entryplacement.moc"
