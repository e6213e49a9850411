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

QVector<TColor> rowColours(const FakePlacementTable& table)
{
    QVector<TColor> out;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Both cells of a row always share their colour.
        if (table.colours[0][row] != table.colours[1][row])
            return {};
        out.append(table.colours[0][row]);
    }
    return out;
}

constexpr TColor G = colors::clGreen;
constexpr TColor R = colors::clRed;
constexpr TColor U = FakePlacementTable::kUntouched;

}

class TestPlacementCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyBoardIsAllWrong();
    void everyPictureOnItsPair();
    void pictureOnAnothersPairMakesBothWrong();
    void erasedCellIsWrong();
    void textThatIsNoNumberStopsSilently_data();
    void textThatIsNoNumberStopsSilently();
    void pairOffTheTableIsWrong();
    void checkLeavesTheBoardAlone();
};

void TestPlacementCheck::emptyBoardIsAllWrong()
{
    auto s = boardAtLevel(1);
    FakePlacementTable table = easyTable();
    const PlacementCheckResult result = checkPlacement(*s, table);
    QCOMPARE(rowColours(table), QVector<TColor>(5, R));
    QCOMPARE(result.right, 0);
    QCOMPARE(result.errors, 5);
    QVERIFY(!result.success());
    QCOMPARE(placementResultText(result), QStringLiteral("Количество ошибок: 5. "));
}

void TestPlacementCheck::everyPictureOnItsPair()
{
    auto s = boardAtLevel(1);
    placeAll(*s);
    FakePlacementTable table = easyTable();
    const PlacementCheckResult result = checkPlacement(*s, table);
    QCOMPARE(rowColours(table), QVector<TColor>(5, G));
    QVERIFY(result.success());
    QCOMPARE(result.errors, 0);
    QCOMPARE(placementResultText(result), QStringLiteral("Молодец! Все картинки расставлены правильно."));
}

void TestPlacementCheck::pictureOnAnothersPairMakesBothWrong()
{
    auto s = boardAtLevel(1);
    placeAll(*s);
    // Picture 2 stands on the pair of picture 1, and nothing on its own.
    s->Board[1][2] = 2;
    s->Board[3][4] = 0;
    FakePlacementTable table = easyTable();
    const PlacementCheckResult result = checkPlacement(*s, table);
    const QVector<TColor> expected { R, R, G, G, G };
    QCOMPARE(rowColours(table), expected);
    QCOMPARE(placementResultText(result), QStringLiteral("Количество ошибок: 2. "));
}

void TestPlacementCheck::erasedCellIsWrong()
{
    auto s = boardAtLevel(1);
    placeAll(*s);
    s->Board[5][5] = -1;
    FakePlacementTable table = easyTable();
    const PlacementCheckResult result = checkPlacement(*s, table);
    const QVector<TColor> expected { G, G, R, G, G };
    QCOMPARE(rowColours(table), expected);
    QCOMPARE(result.errors, 1);
}

void TestPlacementCheck::textThatIsNoNumberStopsSilently_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QVector<TColor>>("colours");

    QTest::newRow("letters in X of row 2") << 0 << QStringLiteral("a") << 3 << QVector<TColor> { G, G, U, U, U };
    QTest::newRow("empty Y of row 2") << 1 << QString() << 3 << QVector<TColor> { G, G, U, U, U };
    QTest::newRow("spaces after the number") << 1 << QStringLiteral("5 ") << 3 << QVector<TColor> { G, G, U, U, U };
}

void TestPlacementCheck::textThatIsNoNumberStopsSilently()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, errors);
    QFETCH(QVector<TColor>, colours);
    auto s = boardAtLevel(1);
    placeAll(*s);
    FakePlacementTable table = easyTable();
    table.setCellText(column, 2, text);
    const PlacementCheckResult result = checkPlacement(*s, table);
    QCOMPARE(rowColours(table), colours);
    QCOMPARE(result.stoppedRow, 2);
    QCOMPARE(result.errors, errors);
    QCOMPARE(placementResultText(result), QStringLiteral("Количество ошибок: %1. ").arg(errors));
}

void TestPlacementCheck::pairOffTheTableIsWrong()
{
    auto s = boardAtLevel(1);
    placeAll(*s);
    FakePlacementTable table = easyTable();
    table.setCellText(0, 0, QStringLiteral("256"));
    table.setCellText(1, 1, QStringLiteral("-1"));
    table.setCellText(0, 3, QStringLiteral("$7FFFFFFF"));
    const PlacementCheckResult result = checkPlacement(*s, table);
    const QVector<TColor> expected { R, R, G, R, G };
    QCOMPARE(rowColours(table), expected);
    QCOMPARE(result.stoppedRow, -1);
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

QTEST_GUILESS_MAIN(TestPlacementCheck)
#include "tst_placementcheck.moc"
