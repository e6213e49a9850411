#include "boardfixture.h"
#include "fakeplacementtable.h"
#include "placementtask.h"
#include "scriptedrandom.h"

#include <QSet>
#include <QtTest>
#include <memory>

namespace
{

using Pair = QPair<int, int>;

QVector<Pair> pairsOf(const FakePlacementTable& table)
{
    QVector<Pair> pairs;
    for (int row = 0; row < table.rowCount(); ++row)
        pairs.append(table.pair(row));
    return pairs;
}

}

class TestPlacementTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearingWhitensAndZeroesEveryRow();
    void pairFromTwoEarlierRowsIsDrawnAgain();
    void repeatedPairIsDrawnAgain();
    void onlyXFoundIsAccepted();
    void zeroDrawsAreDrawnAgainXFirst();
    void realSourceKeepsToTheRules_data();
    void realSourceKeepsToTheRules();
    void dimensionsWithoutAListWriteNothing();
};

void TestPlacementTask::clearingWhitensAndZeroesEveryRow()
{
    FakePlacementTable table(5);
    for (int row = 0; row < 5; ++row) {
        table.setCellText(0, row, QString::number(row + 1));
        table.setCellText(1, row, QStringLiteral("x"));
        table.setCellColor(0, row, colors::clRed);
        table.setCellColor(1, row, colors::clGreen);
    }
    clearTaskRows(table, 5);
    for (int column = 0; column < 2; ++column) {
        QCOMPARE(table.texts[column], QStringList(5, QStringLiteral("0")));
        QCOMPARE(table.colours[column], QVector<TColor>(5, colors::clWhite));
    }
}

// Rows (1, 2) and (3, 4) stand; (1, 4) takes its X from one and its Y from the other
// and is drawn again.
void TestPlacementTask::pairFromTwoEarlierRowsIsDrawnAgain()
{
    auto s = boardAtLevel(1);
    FakePlacementTable table(5);
    ScriptedRandom random({
        0, 1, // row 0 after the first seeding: (1, 2)
        3, 4, // row 1: (3, 4)
        1, 4, // row 2: (1, 4) refused
        5, 5, // row 2: (5, 5)
        2, 1, // row 3: (2, 1)
        4, 3, // row 4: (4, 3)
    });
    writeTaskList(*s, random, table);

    QVERIFY(!random.exhausted);
    QCOMPARE(random.remaining(), 0);
    const QVector<Pair> expected { { 1, 2 }, { 3, 4 }, { 5, 5 }, { 2, 1 }, { 4, 3 } };
    QCOMPARE(pairsOf(table), expected);
    // Both seedings come before their rows; row 0 asks for PictureCount, the others
    // for BoardCols and BoardRows.
    const QVector<int> requests { -1, 5, 5, -1, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6 };
    QCOMPARE(random.requests, requests);
    const QVector<QPair<int, QString>> searches {
        { 0, QStringLiteral("3") }, // row 1: X 3 not yet there
        { 0, QStringLiteral("1") }, { 1, QStringLiteral("4") }, // row 2: both found, refused
        { 0, QStringLiteral("5") }, // row 2 again
        { 0, QStringLiteral("2") }, // row 3
        { 0, QStringLiteral("4") }, // row 4
    };
    QCOMPARE(table.searches, searches);
    // The last search that found its text left the cursor on the row of the Y 4.
    QCOMPARE(table.currentRow, 1);
}

void TestPlacementTask::repeatedPairIsDrawnAgain()
{
    auto s = boardAtLevel(1);
    FakePlacementTable table(5);
    ScriptedRandom random({
        2, 2, // row 0: (3, 3)
        3, 3, 3, 3, // row 1: (3, 3) twice, refused both times
        1, 1, // row 1: (1, 1)
        1, 1, 3, 1, 1, 3, // row 2: (1, 1), (3, 1), (1, 3) refused
        2, 2, // row 2: (2, 2)
        4, 4, // row 3
        5, 5, // row 4
    });
    writeTaskList(*s, random, table);

    QCOMPARE(random.remaining(), 0);
    const QVector<Pair> expected { { 3, 3 }, { 1, 1 }, { 2, 2 }, { 4, 4 }, { 5, 5 } };
    QCOMPARE(pairsOf(table), expected);
}

void TestPlacementTask::onlyXFoundIsAccepted()
{
    auto s = boardAtLevel(1);
    FakePlacementTable table(5);
    ScriptedRandom random({ 0, 0, 1, 2, 1, 3, 1, 4, 1, 5 });
    writeTaskList(*s, random, table);

    QCOMPARE(random.remaining(), 0);
    const QVector<Pair> expected { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 } };
    QCOMPARE(pairsOf(table), expected);
}

// X is drawn until it is not 0 before Y is drawn at all; then Y likewise.
void TestPlacementTask::zeroDrawsAreDrawnAgainXFirst()
{
    auto s = boardAtLevel(1);
    FakePlacementTable table(5);
    ScriptedRandom random({ 4, 4, 0, 0, 2, 0, 0, 3, 1, 1, 2, 2, 3, 3 });
    writeTaskList(*s, random, table);

    QCOMPARE(random.remaining(), 0);
    const QVector<Pair> expected { { 5, 5 }, { 2, 3 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
    QCOMPARE(pairsOf(table), expected);
}

void TestPlacementTask::realSourceKeepsToTheRules_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rows");
    QTest::newRow("easy: 5 rows in 1..5") << 1 << 5;
    QTest::newRow("normal: 7 rows in 1..7") << 2 << 7;
    QTest::newRow("hard: 9 rows in 1..9") << 3 << 9;
}

void TestPlacementTask::realSourceKeepsToTheRules()
{
    QFETCH(int, level);
    QFETCH(int, rows);
    auto s = boardAtLevel(level);
    QCOMPARE(s->PictureCount, rows);
    ClockRandom random;
    QSet<int> firstXs;
    QSet<int> laterXs;
    for (int task = 0; task < 2000; ++task) {
        FakePlacementTable table(rows);
        writeTaskList(*s, random, table);
        QSet<Pair> seen;
        QSet<int> xs;
        QSet<int> ys;
        for (int row = 0; row < rows; ++row) {
            const Pair p = table.pair(row);
            QCOMPARE(table.texts[0][row], QString::number(p.first));
            QVERIFY2(p.first >= 1 && p.first <= rows, qPrintable(QString::number(p.first)));
            QVERIFY2(p.second >= 1 && p.second <= rows, qPrintable(QString::number(p.second)));
            QVERIFY2(!seen.contains(p), "two rows hold the same pair");
            QVERIFY2(row == 0 || !(xs.contains(p.first) && ys.contains(p.second)),
                "a pair of an earlier X and an earlier Y");
            seen.insert(p);
            xs.insert(p.first);
            ys.insert(p.second);
            (row == 0 ? firstXs : laterXs).insert(p.first);
        }
    }
    // Every value of the range turns up, in row 0 and in the rows after it.
    QCOMPARE(firstXs.size(), rows);
    QCOMPARE(laterXs.size(), rows);
}

void TestPlacementTask::dimensionsWithoutAListWriteNothing()
{
    auto s = std::make_unique<BoardState>();
    FakePlacementTable table(3);
    ScriptedRandom random;
    writeTaskList(*s, random, table);
    s->PictureCount = 3;
    s->BoardCols = 1;
    s->BoardRows = 1;
    writeTaskList(*s, random, table);
    QCOMPARE(random.requests.size(), 0);
    QCOMPARE(table.texts[0], QStringList(3, QStringLiteral("0")));
}

QTEST_GUILESS_MAIN(TestPlacementTask)
#include "tst_placementtask.moc"
