#include "entrycheck.h"
#include "verdicts.h"

#include <QMap>
#include <QtTest>
#include <memory>

namespace
{

class FakeSheet final : public AnswerSheet
{
public:
    explicit FakeSheet(const QStringList& xy) { type(xy); }

    // The child types these answers over the ones in the table, leaving its colours.
    void type(const QStringList& xy)
    {
        for (int i = 0; i < xy.size(); ++i)
            texts[i % 2][i / 2] = xy[i];
    }

    QString cellText(int column, int row) const override { return texts[column].value(row); }
    void setCellColor(int column, int row, TColor color) override { colours[column][row] = color; }

    // A cell that was never coloured reports kUntouched, which keeps it apart from one painted
    // white.
    TColor colour(int column, int row) const { return colours[column].value(row, kUntouched); }

    // One letter per row: G both green, R both red, W both white, U both untouched, ? anything else.
    QString rowVerdicts(int rows) const
    {
        // The leading :: is needed, since the member of the same name would otherwise hide the
        // free function.
        return ::rowVerdicts(rows, [this](int column, int row) { return colour(column, row); });
    }

    QMap<int, QString> texts[2];
    QMap<int, TColor> colours[2];
};

// Level 1 (6 x 6 board, 5 pictures) with the pictures at these (column, row from top):
// picture 1 (1, 4) = X 1, Y 1; 2 (2, 0) = X 2, Y 5; 3 (5, 2) = X 5, Y 3;
// 4 (3, 3) = X 3, Y 2; 5 (4, 1) = X 4, Y 4.
std::unique_ptr<BoardState> sampleBoard()
{
    // Board is indexed by column, then by row from the top, and holds the picture number. X equals
    // the column, while Y counts from the bottom: on six rows Y = 5 - row, so picture 2 in row 0
    // has Y 5.
    auto s = std::make_unique<BoardState>();
    s->applyLevel(1);
    s->clearBoard();
    s->Board[1][4] = 1;
    s->Board[2][0] = 2;
    s->Board[5][2] = 3;
    s->Board[3][3] = 4;
    s->Board[4][1] = 5;
    return s;
}

// X and Y pairs for pictures 1 to 5 of sampleBoard(), in the flat order FakeSheet takes; the
// answer for a cell is at index 2 * row + column. Moving a picture there means changing its pair
// here and pictureAt in verdicts().
QStringList rightAnswers()
{
    return { u"1"_qs, u"1"_qs, u"2"_qs, u"5"_qs, u"5"_qs, u"3"_qs, u"3"_qs, u"2"_qs, u"4"_qs, u"4"_qs };
}

}

using Kind = EntryCheckResult::Kind;
// Makes the enum known to Qt's meta-type system, through which test columns and QFETCH pass
// values. The macro has to stand at global scope.
Q_DECLARE_METATYPE(EntryCheckResult::Kind)

class TestEntryCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data();
    void verdicts();
    void missingPictureCountsAsError();
    void pointedCells();
};

// The kinds of the wrong rows, one letter each in row order: s swapped, t Y from the
// top, o one off, h half right, n not answered, x other.
static QString kindLetters(const QVector<WrongRow>& rows)
{
    QString out;
    for (const WrongRow& w : rows) {
        switch (w.kind) {
        case MistakeKind::Right:
            out += u'!';
            break;
        case MistakeKind::Swapped:
            out += u's';
            break;
        case MistakeKind::FromTop:
            out += u't';
            break;
        case MistakeKind::OneOff:
            out += u'o';
            break;
        case MistakeKind::HalfRight:
            out += u'h';
            break;
        case MistakeKind::NotAnswered:
            out += u'n';
            break;
        case MistakeKind::Other:
            out += u'x';
            break;
        }
    }
    return out;
}

void TestEntryCheck::verdicts_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("failedRow");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("kinds");

    const QStringList right = rightAnswers();
    auto with = [&right](int index, const QString& text) {
        QStringList a = right;
        a[index] = text;
        return a;
    };
    auto withRow = [&right](int row, const QString& x, const QString& y) {
        QStringList a = right;
        a[2 * row] = x;
        a[2 * row + 1] = y;
        return a;
    };

    QTest::newRow("all right") << right << Kind::AllRight << 0 << -1 << u"GGGGG"_qs << QString();
    QTest::newRow("all zero, as after opening")
        << QStringList(10, u"0"_qs) << Kind::Errors << 5 << -1 << u"RRRRR"_qs << u"nnnnn"_qs;
    QTest::newRow("Y one off: X keeps its green")
        << with(5, u"4"_qs) << Kind::Errors << 1 << -1 << u"GGXGG"_qs << u"o"_qs;
    QTest::newRow("X one off: Y keeps its green")
        << with(2, u"3"_qs) << Kind::Errors << 1 << -1 << u"GYGGG"_qs << u"o"_qs;
    QTest::newRow("Y from the top: X keeps its green")
        << with(7, u"4"_qs) << Kind::Errors << 1 << -1 << u"GGGXG"_qs << u"t"_qs;
    QTest::newRow("X and Y swapped: both red")
        << withRow(1, u"5"_qs, u"2"_qs) << Kind::Errors << 1 << -1 << u"GRGGG"_qs << u"s"_qs;
    QTest::newRow("negative X is simply wrong")
        << with(0, u"-1"_qs) << Kind::Errors << 1 << -1 << u"YGGGG"_qs << u"h"_qs;
    QTest::newRow("Y left at 0 beside a right X")
        << with(9, u"0"_qs) << Kind::Errors << 1 << -1 << u"GGGGX"_qs << u"h"_qs;
    QTest::newRow("both wrong, far off") << withRow(4, u"1"_qs, u"1"_qs) << Kind::Errors << 1 << -1 << u"GGGGR"_qs
                                         << u"x"_qs;
    QTest::newRow("two rows wrong, each its kind")
        << QStringList { u"1"_qs, u"5"_qs, u"5"_qs, u"2"_qs, u"5"_qs, u"3"_qs, u"3"_qs, u"2"_qs, u"4"_qs, u"4"_qs }
        << Kind::Errors << 2 << -1 << u"XRGGG"_qs << u"ts"_qs;
    QTest::newRow("X wrong, Y letters: a wrong Y, no stop")
        << withRow(1, u"9"_qs, u"abc"_qs) << Kind::Errors << 1 << -1 << u"GRGGG"_qs << u"n"_qs;
    QTest::newRow("X right, Y empty: stops")
        << with(5, QString()) << Kind::NotANumber << 0 << 2 << u"GGRWW"_qs << QString();
    QTest::newRow("X empty in first row: stops")
        << with(0, QString()) << Kind::NotANumber << 0 << 0 << u"RWWWW"_qs << QString();
    QTest::newRow("X with trailing space: stops")
        << with(8, u"4 "_qs) << Kind::NotANumber << 0 << 4 << u"GGGGR"_qs << QString();
    QTest::newRow("other spellings of right numbers") << QStringList { u" 1"_qs, u"+1"_qs, u"02"_qs, u"$5"_qs, u"x5"_qs,
        u"0x3"_qs, u"0X3"_qs, u"X2"_qs, u"   4"_qs, u"$00000004"_qs }
                                                      << Kind::AllRight << 0 << -1 << u"GGGGG"_qs << QString();
}

void TestEntryCheck::verdicts()
{
    QFETCH(QStringList, answers);
    QFETCH(Kind, kind);
    QFETCH(int, errors);
    QFETCH(int, failedRow);
    QFETCH(QString, rows);
    QFETCH(QString, kinds);

    auto s = sampleBoard();
    const auto before = s->Board;
    FakeSheet sheet(answers);
    const EntryCheckResult result = checkEntryAnswers(*s, sheet);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.failedRow, failedRow);
    if (kind != Kind::NotANumber)
        QCOMPARE(result.errors, errors);
    QCOMPARE(sheet.rowVerdicts(5), rows);
    QCOMPARE(kindLetters(result.mistakes), kinds);

    // The wrong rows, and the cells of their pictures for the board's red frames.
    const Cell pictureAt[5] = { { 1, 4 }, { 2, 0 }, { 5, 2 }, { 3, 3 }, { 4, 1 } };
    QVector<int> wrong;
    QVector<Cell> cells;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row] != u'G' && rows[row] != u'W') {
            wrong << row;
            cells << pictureAt[row];
        }
    }
    QCOMPARE(result.wrongRows, wrong);
    QCOMPARE(entryMistakes(*s, result), cells);
    for (const WrongRow& w : result.mistakes) {
        const Cell at = pictureAt[w.row];
        QCOMPARE(w.picture, (Coords { at.c, 5 - at.r }));
    }

    // The child mends or spoils answers and checks again: the table shows this check's
    // verdicts alone, whatever an earlier one left green or red.
    for (const QStringList& earlier : { rightAnswers(), QStringList(10, u"0"_qs) }) {
        FakeSheet again(earlier);
        checkEntryAnswers(*s, again);
        again.type(answers);
        checkEntryAnswers(*s, again);
        QCOMPARE(again.rowVerdicts(5), rows);
    }
    // A check moves no picture.
    QVERIFY(s->Board == before);
}

// A picture that stands nowhere leaves its row as it was and counts as an error.
void TestEntryCheck::missingPictureCountsAsError()
{
    auto s = sampleBoard();
    // Takes picture 3 off the board; its row is row 2 of the sheet.
    s->Board[5][2] = 0;
    FakeSheet sheet(rightAnswers());
    const EntryCheckResult result = checkEntryAnswers(*s, sheet);
    QCOMPARE(result.kind, Kind::Errors);
    QCOMPARE(result.errors, 1);
    // U in the third place shows that the row was not even painted red, although it is counted in
    // errors.
    QCOMPARE(sheet.rowVerdicts(5), u"GGUGG"_qs);
}

// Where the wrong answers point: an empty playable cell, once, for the first row naming it.
void TestEntryCheck::pointedCells()
{
    auto s = sampleBoard();
    const QStringList answers {
        u"2"_qs, u"1"_qs, // picture 1 (1, 1): one off, the empty cell (2, 1)
        u"5"_qs, u"2"_qs, // picture 2 (2, 5): swapped, the empty cell (5, 2)
        u"3"_qs, u"2"_qs, // picture 3 (5, 3): (3, 2) holds picture 4
        u"5"_qs, u"2"_qs, // picture 4 (3, 2): names (5, 2) again
        u"4"_qs, u"6"_qs, // picture 5 (4, 4): above the board
    };
    FakeSheet sheet(answers);
    const EntryCheckResult result = checkEntryAnswers(*s, sheet);
    QCOMPARE(result.errors, 5);
    const QVector<PointedAnswer> expected { { 0, Cell { 2, 4 } }, { 1, Cell { 5, 3 } } };
    QCOMPARE(entryPointedCells(*s, result), expected);

    // Untouched, far off, the label column and row, and the largest numbers: nothing.
    FakeSheet odd({ u"0"_qs, u"0"_qs, u"0"_qs, u"3"_qs, u"2147483647"_qs, u"-2147483648"_qs, u"0"_qs, u"0"_qs, u"6"_qs,
        u"3"_qs });
    QVERIFY(entryPointedCells(*s, checkEntryAnswers(*s, odd)).isEmpty());
}

QTEST_GUILESS_MAIN(TestEntryCheck)
#include "tst_entrycheck.moc"
