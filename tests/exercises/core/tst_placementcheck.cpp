#include "boardfixture.h"
#include "fakeplacementtable.h"
#include "placementcheck.h"

#include <QtTest>
#include <memory>

namespace
{

// The easy task used throughout: picture k is asked for at pairs[k - 1].
const QVector<QPair<int, int>> kPairs { { 1, 2 }, { 3, 4 }, { 5, 5 }, { 2, 1 }, { 4, 3 } };

FakePlacementTable easyTable()
{
    FakePlacementTable table(5);
    for (int row = 0; row < 5; ++row) {
        table.setCellText(0, row, QString::number(kPairs[row].first));
        table.setCellText(1, row, QString::number(kPairs[row].second));
    }
    return table;
}

void placeAll(BoardState& s)
{
    for (int k = 1; k <= 5; ++k)
        s.Board[kPairs[k - 1].first][kPairs[k - 1].second] = k;
}

// Board[x][y] = value, after every picture has been put on its pair.
struct BoardEdit {
    int x = 0;
    int y = 0;
    int value = 0;
};
// The text of one cell, changed after the task was written.
struct CellEdit {
    int column = 0;
    int row = 0;
    QString text;
};

}

Q_DECLARE_METATYPE(QVector<BoardEdit>)
Q_DECLARE_METATYPE(QVector<CellEdit>)

class TestPlacementCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data();
    void verdicts();
    void textThatIsNoNumberStopsSilently_data();
    void textThatIsNoNumberStopsSilently();
    void checkLeavesTheBoardAlone();
    void mistakesAreThePicturesOnWrongCells();
    void pairsOneBeyondTheTableAreWrong();
};

void TestPlacementCheck::verdicts_data()
{
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QVector<BoardEdit>>("board");
    QTest::addColumn<QVector<CellEdit>>("cells");
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<int>("errors");
    // What the verdict says after the count.
    QTest::addColumn<QString>("words");

    QTest::newRow("empty board: every row wrong")
        << false << QVector<BoardEdit>() << QVector<CellEdit>() << u"RRRRR"_qs << 5 << u"Картинка 1 не на доске."_qs;
    QTest::newRow("every picture on its pair")
        << true << QVector<BoardEdit>() << QVector<CellEdit>() << u"GGGGG"_qs << 0 << QString();
    // Picture 2 stands on the pair of picture 1, and nothing on its own: picture 1 is
    // nowhere, picture 2 far from its pair, of no kind worth a sentence.
    QTest::newRow("picture on another's pair: both wrong")
        << true << QVector<BoardEdit> { { 1, 2, 2 }, { 3, 4, 0 } } << QVector<CellEdit>() << u"RRGGG"_qs << 2
        << u"Картинка 1 не на доске."_qs;
    QTest::newRow("erased cell is wrong") << true << QVector<BoardEdit> { { 5, 5, -1 } } << QVector<CellEdit>()
                                          << u"GGRGG"_qs << 1 << u"Картинка 3 не на доске."_qs;
    QTest::newRow("pairs off the table are wrong")
        << true << QVector<BoardEdit>()
        << QVector<CellEdit> { { 0, 0, u"256"_qs }, { 1, 1, u"-1"_qs }, { 0, 3, u"$7FFFFFFF"_qs } } << u"RRGRG"_qs << 3
        << u"У картинки 1 Y верно, а X нет."_qs;
    // Picture 1 asked at (1, 3) stands at (3, 1), picture 5 asked at (4, 3) at (4, 4).
    QTest::newRow("swapped and one off") << true
                                         << QVector<BoardEdit> { { 1, 2, 0 }, { 3, 1, 1 }, { 4, 3, 0 }, { 4, 4, 5 } }
                                         << QVector<CellEdit> { { 1, 0, u"3"_qs } } << u"RGGGR"_qs << 2
                                         << u"У картинки 1 перепутаны X и Y. У картинки 5 Y на одну клетку выше."_qs;
}

void TestPlacementCheck::verdicts()
{
    QFETCH(bool, placed);
    QFETCH(QVector<BoardEdit>, board);
    QFETCH(QVector<CellEdit>, cells);
    QFETCH(QString, verdicts);
    QFETCH(int, errors);
    QFETCH(QString, words);
    auto s = boardAtLevel(1);
    if (placed)
        placeAll(*s);
    for (const BoardEdit& e : board)
        s->Board[e.x][e.y] = e.value;
    FakePlacementTable table = easyTable();
    for (const CellEdit& e : cells)
        table.setCellText(e.column, e.row, e.text);
    const PlacementCheckResult result = checkPlacement(*s, table);
    QCOMPARE(table.verdicts(), verdicts);
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.right, 5 - errors);
    QCOMPARE(result.success(), errors == 0);
    QCOMPARE(result.stoppedRow, -1);
    QCOMPARE(placementResultText(result).written,
        errors == 0 ? u"Молодец! Все картинки расставлены правильно."_qs
                    : u"Количество ошибок: %1. "_qs.arg(errors) + words);
}

void TestPlacementCheck::textThatIsNoNumberStopsSilently_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("verdicts");

    QTest::newRow("letters in X of row 2") << 0 << QStringLiteral("a") << 3 << u"GGUUU"_qs;
    QTest::newRow("empty Y of row 2") << 1 << QString() << 3 << u"GGUUU"_qs;
    QTest::newRow("spaces after the number") << 1 << QStringLiteral("5 ") << 3 << u"GGUUU"_qs;
}

void TestPlacementCheck::textThatIsNoNumberStopsSilently()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, errors);
    QFETCH(QString, verdicts);
    auto s = boardAtLevel(1);
    placeAll(*s);
    FakePlacementTable table = easyTable();
    table.setCellText(column, 2, text);
    const PlacementCheckResult result = checkPlacement(*s, table);
    QCOMPARE(table.verdicts(), verdicts);
    QCOMPARE(result.stoppedRow, 2);
    QCOMPARE(result.errors, errors);
    QCOMPARE(placementResultText(result).written, QStringLiteral("Количество ошибок: %1. ").arg(errors));
}

void TestPlacementCheck::checkLeavesTheBoardAlone()
{
    auto s = boardAtLevel(1);
    placeAll(*s);
    s->Board[4][4] = -1;
    const auto before = s->Board;
    FakePlacementTable table = easyTable();
    checkPlacement(*s, table);
    QVERIFY(s->Board == before);
    QCOMPARE(table.texts[0], easyTable().texts[0]);
}

// Picture 1 stands on picture 2's pair, picture 2 nowhere, picture 4 on a pair no row
// asks for: the cells of pictures 1 and 4 are the mistakes the board frames.
void TestPlacementCheck::mistakesAreThePicturesOnWrongCells()
{
    auto s = boardAtLevel(1);
    placeAll(*s);
    s->Board[1][2] = 0;
    s->Board[3][4] = 1;
    s->Board[2][1] = 0;
    s->Board[5][1] = 4;
    FakePlacementTable table = easyTable();
    const PlacementCheckResult result = checkPlacement(*s, table);
    QCOMPARE(result.wrongRows, (QVector<int> { 0, 1, 3 }));
    // (X 3, Y 4) is column 3, row 1 from the top; (5, 1) column 5, row 4.
    QCOMPARE(placementMistakes(*s, result), (QVector<Cell> { Cell { 3, 1 }, Cell { 5, 4 } }));
    QVERIFY(placementMistakes(*s, PlacementCheckResult {}).isEmpty());
}

QTEST_GUILESS_MAIN(TestPlacementCheck)
#include "tst_placementcheck.moc"

// X or Y equal to the table's side (256) lies one beyond it. The memory right after
// the table holds the row's own picture number, so a check that let 256 in would
// read it there and call the row right.
void TestPlacementCheck::pairsOneBeyondTheTableAreWrong()
{
    struct BoardWithTail {
        BoardState s;
        std::array<qint32, 256> tail;
    };
    static_assert(sizeof(BoardWithTail) == sizeof(BoardState) + sizeof(std::array<qint32, 256>));
    auto board = std::make_unique<BoardWithTail>();
    board->s.applyLevel(1);
    board->s.clearBoard();
    placeAll(board->s);
    board->tail.fill(1); // Board[256][y], for row 0 (picture 1)
    board->s.Board[5][0] = 2; // Board[4][256] runs on into Board[5][0], for row 1 (picture 2)
    FakePlacementTable table = easyTable();
    table.setCellText(0, 0, u"256"_qs);
    table.setCellText(1, 0, u"3"_qs);
    table.setCellText(0, 1, u"4"_qs);
    table.setCellText(1, 1, u"256"_qs);
    const PlacementCheckResult result = checkPlacement(board->s, table);
    QCOMPARE(table.verdicts(), u"RRGGG"_qs);
    QCOMPARE(result.errors, 2);
}
