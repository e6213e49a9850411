#include "mistakekind.h"

#include <QtTest>
#include <climits>

Q_DECLARE_METATYPE(MistakeKind)

namespace
{
// In the table, a coordinate the child did not give.
constexpr int None = INT_MIN;

std::optional<int> given(int v)
{
    return v == None ? std::nullopt : std::optional<int>(v);
}
}

class TestMistakeKind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data();
    void kinds();
    void typedZeroIsNotFilledIn();
};

// n: playable cells per side (5, 7, 9); the picture at (x, y); the answer (a, b).
void TestMistakeKind::kinds_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<MistakeKind>("kind");

    using K = MistakeKind;
    const auto row = [](const char* tag, int n, int x, int y, int a, int b, K kind) {
        QTest::newRow(tag) << n << x << y << a << b << kind;
    };

    row("right", 5, 2, 4, 2, 4, K::Right);
    row("right on the diagonal", 7, 3, 3, 3, 3, K::Right);
    row("right in the top-right corner, hard", 9, 9, 9, 9, 9, K::Right);
    row("right in the bottom-left corner, easy", 5, 1, 1, 1, 1, K::Right);

    row("swapped", 5, 2, 4, 4, 2, K::Swapped);
    row("swapped across the board, corner to corner", 9, 1, 9, 9, 1, K::Swapped);
    row("swapped, normal", 7, 6, 2, 2, 6, K::Swapped);
    // (3, 2) for (2, 3) is also one off in both coordinates: swapped is named first.
    row("swapped before one off", 5, 2, 3, 3, 2, K::Swapped);

    row("from the top, easy", 5, 2, 1, 2, 5, K::FromTop);
    row("from the top, normal", 7, 3, 2, 3, 6, K::FromTop);
    row("from the top, hard", 9, 5, 8, 5, 2, K::FromTop);
    row("from the top, top row to bottom row", 9, 4, 9, 4, 1, K::FromTop);
    row("from the top on the diagonal", 5, 2, 2, 2, 4, K::FromTop);
    // X right makes it half right too: from the top is named first.
    row("from the top before half right", 7, 1, 7, 1, 1, K::FromTop);
    // The middle row of an odd board is its own mirror: counted from the top it is right.
    row("middle row counted from the top is right", 5, 4, 3, 4, 3, K::Right);
    row("mirror needs X right", 5, 3, 1, 2, 5, K::Other);
    row("mirror of X is no kind of its own", 5, 1, 2, 5, 2, K::HalfRight);

    row("Y one higher", 5, 3, 2, 3, 3, K::OneOff);
    row("Y one lower", 7, 3, 2, 3, 1, K::OneOff);
    row("X one to the right", 9, 4, 6, 5, 6, K::OneOff);
    row("X one to the left", 9, 4, 6, 3, 6, K::OneOff);
    row("both one off", 7, 4, 4, 5, 3, K::OneOff);
    row("both one off the same way", 9, 2, 5, 3, 6, K::OneOff);
    // Off the board by one: the lines counted, one past the last square.
    row("X one past the right edge", 5, 5, 3, 6, 3, K::OneOff);
    row("Y one past the top edge", 9, 2, 9, 2, 10, K::OneOff);
    // Y right makes it half right too: one off is named first.
    row("one off before half right", 7, 6, 6, 7, 6, K::OneOff);
    row("two off is not one off", 7, 3, 3, 5, 3, K::HalfRight);
    row("one off and two off", 7, 3, 3, 4, 5, K::Other);

    row("X right, Y far off", 5, 2, 1, 2, 4, K::HalfRight);
    row("Y right, X far off", 9, 1, 7, 8, 7, K::HalfRight);
    row("X right, Y negative", 7, 5, 5, 5, -5, K::HalfRight);
    row("X right, Y not given", 5, 3, 4, 3, None, K::HalfRight);
    row("Y right, X not given", 9, 6, 8, None, 8, K::HalfRight);

    row("nothing given", 5, 3, 4, None, None, K::NotAnswered);
    row("X not given, Y wrong", 7, 3, 4, None, 6, K::NotAnswered);
    row("Y not given, X wrong", 9, 3, 4, 1, None, K::NotAnswered);
    // Without the missing coordinate nothing can be swapped or one off.
    row("X not given, Y would be swapped", 5, 2, 4, None, 2, K::NotAnswered);

    row("other", 5, 1, 1, 4, 4, K::Other);
    row("other, far off the board", 9, 5, 5, 1000, -1000, K::Other);
    row("other, the largest numbers", 9, 5, 5, INT_MAX, INT_MIN + 1, K::Other);
    row("other, mirrored in both", 7, 2, 3, 6, 5, K::Other);
}

void TestMistakeKind::kinds()
{
    QFETCH(int, n);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(MistakeKind, kind);
    QCOMPARE(classifyAnswer(Coords { x, y }, Answer { given(a), given(b) }, n), kind);
}

// A row of the coordinate-entry table left at its "0" has no answer in that cell; a
// picture standing nowhere on the placement board none at all.
void TestMistakeKind::typedZeroIsNotFilledIn()
{
    const Coords picture { 1, 1 };
    // Were 0 a coordinate, (0, 0) would be one off in both for the picture at (1, 1).
    QCOMPARE(classifyAnswer(picture, Answer::typed(0, 0), 5), MistakeKind::NotAnswered);
    QCOMPARE(classifyAnswer(picture, Answer::typed(1, 0), 5), MistakeKind::HalfRight);
    QCOMPARE(classifyAnswer(picture, Answer::typed(0, 1), 5), MistakeKind::HalfRight);
    QCOMPARE(classifyAnswer(picture, Answer::typed(std::nullopt, 2), 5), MistakeKind::NotAnswered);
    QCOMPARE(classifyAnswer(picture, Answer::typed(1, 1), 5), MistakeKind::Right);
    QCOMPARE(classifyAnswer(picture, Answer::none(), 5), MistakeKind::NotAnswered);
    QCOMPARE(classifyAnswer(Coords { 2, 5 }, Answer::at(Coords { 5, 2 }), 5), MistakeKind::Swapped);
}

QTEST_GUILESS_MAIN(TestMistakeKind)
#include "tst_mistakekind.moc"
