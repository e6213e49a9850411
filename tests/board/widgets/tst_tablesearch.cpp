/*
 * Checks a forward search down a table column that returns the index of the matching row, or -1.
 * The data rows fix the rules: scanning starts below the current row, wraps at the end and reaches
 * the current row last. A cell matches when it begins with the text. A final test feeds each hit
 * back in as the next current row.
 */
#include "tablesearch.h"

#include <QtTest>

class TestTableSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findInColumn_data();
    void findInColumn();
    void repeatedSearchesWalkTheHits();
};

void TestTableSearch::findInColumn_data()
{
    // These names and types must agree with the QFETCH calls in findInColumn(), which look them up
    // at run time.
    QTest::addColumn<QStringList>("column");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hit");

    const QStringList example { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("3") };
    // From row 1 the order is 2, 3, 0, 1, so the "3" at row 3 wins over the one at row 1.
    QTest::newRow("hit after the current row") << example << 1 << QStringLiteral("3") << 3;
    QTest::newRow("wraps to a row before the current one") << example << 3 << QStringLiteral("3") << 1;
    QTest::newRow("current row itself is scanned last") << example << 2 << QStringLiteral("5") << 2;
    QTest::newRow("no cell begins with the text") << example << 1 << QStringLiteral("9") << -1;
    QTest::newRow("zero never matches a digit")
        << QStringList(4, QStringLiteral("0")) << 0 << QStringLiteral("3") << -1;
    QTest::newRow("empty text hits the row after the current") << example << 1 << QString() << 2;
    QTest::newRow("empty text from the last row wraps to row 0") << example << 3 << QString() << 0;
    QTest::newRow("cursor past the last row scans from row 0") << example << 4 << QStringLiteral("3") << 1;
    QTest::newRow("cursor far past the last row") << example << 100 << QStringLiteral("5") << 2;
    // A plain C++ remainder would give (-7 + 1) % 4 = -2, which is no valid index.
    QTest::newRow("negative cursor scans every row once") << example << -7 << QStringLiteral("1") << 0;
    // Empty text matches any cell, but here there is none to return.
    QTest::newRow("empty column") << QStringList() << 0 << QString() << -1;

    const QStringList words { QStringLiteral("12"), QStringLiteral("ab"), QStringLiteral("Xy"), QStringLiteral("жук"),
        QStringLiteral("7") };
    QTest::newRow("prefix: 1 finds 12") << words << 4 << QStringLiteral("1") << 0;
    QTest::newRow("text longer than the cell") << words << 4 << QStringLiteral("123") << -1;
    QTest::newRow("upper-case text finds lower-case letters") << words << 0 << QStringLiteral("AB") << 1;
    QTest::newRow("lower-case text finds upper-case letters") << words << 0 << QStringLiteral("xY") << 2;
    // Case is ignored for the Latin letters above, but not here.
    QTest::newRow("Cyrillic letters keep their case") << words << 0 << QStringLiteral("Жук") << -1;
    QTest::newRow("Cyrillic letters match exactly") << words << 0 << QStringLiteral("жу") << 3;
    QTest::newRow("whole text equal") << words << 0 << QStringLiteral("7") << 4;
}

void TestTableSearch::findInColumn()
{
    QFETCH(QStringList, column);
    QFETCH(int, currentRow);
    QFETCH(QString, text);
    QFETCH(int, hit);
    QCOMPARE(tablesearch::findInColumn(column, currentRow, text), hit);
}

void TestTableSearch::repeatedSearchesWalkTheHits()
{
    const QStringList column { QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3") };
    int row = 0;
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        row = tablesearch::findInColumn(column, row, QStringLiteral("3"));
        visited.append(row);
    }
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(visited, (QList<int> { 2, 3, 0, 2 }));
}

QTEST_GUILESS_MAIN(TestTableSearch)
#include "tst_tablesearch.moc"
