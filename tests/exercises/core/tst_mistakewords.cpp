/*
 * Checks the Russian sentences that tell a child what went wrong in a table or on a board, in
 * their written and spoken forms. The tests build wrong rows by hand, and each row's kind comes
 * from classifyAnswer, so a change in the classifier can fail these tests too. One wrong row is
 * worded first, then lists of rows, where order, number and length of the sentences matter, and
 * last the whole verdict with its count. Row indices start at 0 while the sentences number
 * pictures from 1.
 */
#include "entrycheck.h"
#include "mistakewords.h"
#include "placementcheck.h"

#include <QtTest>

// QtTest stores column values in QVariant, so each of these types must be declared before
// addColumn or QFETCH can use it. Declaring WrongRow also lets QVector<WrongRow> serve as a
// column.
Q_DECLARE_METATYPE(Exercise)
Q_DECLARE_METATYPE(Coords)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(WrongRow)

namespace
{
// The kind is worked out here and not passed in, so a row can't carry a kind that contradicts its
// coordinates. The side n matters for counting from the top: with n = 5, Y = 1 mirrors to 5 + 1 -
// 1 = 5.
WrongRow wrong(int row, Coords picture, Answer answer, int n = 5)
{
    return WrongRow { row, picture, answer, classifyAnswer(picture, answer, n) };
}

// Both coordinates count as given, whatever their value. Rows that need a 0 read as "not filled
// in" must go through Answer::typed instead.
Answer pair(int a, int b)
{
    return Answer { a, b };
}
}

class TestMistakeWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachKindItsSentence_data();
    void eachKindItsSentence();
    void twoKindsAtMostMostInstructiveFirst_data();
    void twoKindsAtMostMostInstructiveFirst();
    void verdictBeginsWithTheCount();
    void spokenFormsSayTheSame();
};

// One wrong row of each kind, with the phrase a test can find and the sentence whole.
void TestMistakeWords::eachKindItsSentence_data()
{
    QTest::addColumn<Exercise>("exercise");
    QTest::addColumn<int>("row");
    QTest::addColumn<Coords>("picture");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("sentence");

    // The texts are UTF-16 literals, turned into QString here. Values must be streamed in the
    // order in which the columns were added above.
    const auto add = [](const char* tag, Exercise e, int row, Coords picture, Answer answer, const char16_t* phrase,
                         const char16_t* sentence) {
        QTest::newRow(tag) << e << row << picture << answer << QString::fromUtf16(phrase)
                           << QString::fromUtf16(sentence);
    };
    const Exercise entry = Exercise::Entry;
    const Exercise placement = Exercise::Placement;
    // Row 2 is worded as picture 3. Standing alone, the sentence carries its explanation after the
    // colon; beside a second sentence that part is dropped, as the tests of several rows show.
    add("swapped", entry, 2, { 2, 4 }, pair(4, 2), u"перепутаны X и Y",
        u"У картинки 3 перепутаны X и Y: X — внизу, Y — слева.");
    add("from the top", placement, 0, { 3, 1 }, pair(3, 5), u"Y считают снизу",
        u"У картинки 1 Y считают снизу, а не сверху.");
    add("one off: above", entry, 4, { 1, 2 }, pair(1, 3), u"на одну клетку", u"У картинки 5 Y на одну клетку выше.");
    add("one off: below", placement, 4, { 1, 2 }, pair(1, 1), u"на одну клетку",
        u"У картинки 5 Y на одну клетку ниже.");
    // X = 6 lies beyond the five columns but is still one off, so the child hears the direction
    // and not that the square doesn't exist.
    add("one off: right", entry, 1, { 5, 2 }, pair(6, 2), u"на одну клетку", u"У картинки 2 X на одну клетку правее.");
    add("one off: left", placement, 1, { 5, 2 }, pair(4, 2), u"на одну клетку",
        u"У картинки 2 X на одну клетку левее.");
    // X is named before Y, and the directions follow in the same order: 3 to 2 is left, 3 to 4 is
    // above.
    add("one off: both", entry, 3, { 3, 3 }, pair(2, 4), u"на одну клетку",
        u"У картинки 4 X и Y на одну клетку левее и выше.");
    add("half right: X", entry, 3, { 2, 1 }, pair(2, 4), u"X верно", u"У картинки 4 X верно, а Y нет.");
    add("half right: Y", placement, 3, { 2, 1 }, pair(5, 1), u"Y верно", u"У картинки 4 Y верно, а X нет.");
    // The 0 leaves X without an answer, but a right Y outranks the gap: the row is worded as half
    // right and not as a cell left unfilled.
    add("half right: Y, X left at 0", entry, 0, { 2, 1 }, Answer::typed(0, 1), u"Y верно",
        u"У картинки 1 Y верно, а X нет.");
    add("not filled in: the row", entry, 2, { 2, 1 }, Answer::typed(0, 0), u"не заполнена",
        u"У картинки 3 строка не заполнена.");
    // Y = 5 is the mirror of 1 on a board of five, yet with X missing the row is not taken as
    // counted from the top; the empty cell is named instead.
    add("not filled in: X", entry, 2, { 2, 1 }, Answer::typed(0, 5), u"не заполнена",
        u"У картинки 3 клетка X не заполнена.");
    // An absent value counts as unfilled just as a typed 0 does.
    add("not filled in: Y", entry, 2, { 2, 1 }, Answer::typed(4, std::nullopt), u"не заполнена",
        u"У картинки 3 клетка Y не заполнена.");
    // Placement has no table row to fill in, so a missing answer gets words of its own.
    add("not on the board", placement, 6, { 2, 1 }, Answer::none(), u"не на доске", u"Картинка 7 не на доске.");
    add("other: nothing said", entry, 2, { 1, 1 }, pair(4, 4), u"", u"");
}

void TestMistakeWords::eachKindItsSentence()
{
    QFETCH(Exercise, exercise);
    QFETCH(int, row);
    QFETCH(Coords, picture);
    QFETCH(Answer, answer);
    QFETCH(QString, phrase);
    QFETCH(QString, sentence);
    const WrongRow w = wrong(row, picture, answer);
    const Phrase said = mistakeSentence(w, exercise);
    QCOMPARE(said.written, sentence);
    QVERIFY(said.written.contains(phrase));
    // A list of one row must give the same Phrase as the row alone, so the long wording has to
    // survive the path through the list.
    QCOMPARE(mistakeSentences({ w }, exercise), said);
    // A kind without a written sentence must have no spoken one either, and the other way round.
    QCOMPARE(said.spoken.isEmpty(), sentence.isEmpty());
}

void TestMistakeWords::twoKindsAtMostMostInstructiveFirst_data()
{
    QTest::addColumn<QVector<WrongRow>>("rows");
    QTest::addColumn<QString>("words");

    const WrongRow swapped = wrong(4, { 2, 4 }, pair(4, 2));
    const WrongRow swappedToo = wrong(1, { 1, 3 }, pair(3, 1));
    const WrongRow fromTop = wrong(2, { 3, 1 }, pair(3, 5));
    const WrongRow oneOff = wrong(0, { 3, 3 }, pair(3, 4));
    const WrongRow half = wrong(3, { 5, 5 }, pair(5, 2));
    const WrongRow empty = wrong(1, { 5, 5 }, Answer::typed(0, 0));
    const WrongRow other = wrong(3, { 1, 1 }, pair(4, 4));

    // Swapped comes first though its row is later both in the list and in the table: kind decides
    // the order, not position.
    QTest::newRow("swapped before one off, whatever the rows' order") << QVector<WrongRow> { oneOff,
        swapped } << u"У картинки 5 перепутаны X и Y. У картинки 1 Y на одну клетку выше."_qs;
    // From the top, then half right; the unfilled row ranks below both and is dropped.
    QTest::newRow("three kinds: the third is left out") << QVector<WrongRow> { empty, half,
        fromTop } << u"У картинки 3 Y считают снизу. У картинки 4 X верно, а Y нет."_qs;
    // Both rows share a kind, so only the first is spoken of. As one sentence is left, it keeps
    // its long form.
    QTest::newRow("one sentence per kind, for its first row")
        << QVector<WrongRow> { swappedToo, swapped } << u"У картинки 2 перепутаны X и Y: X — внизу, Y — слева."_qs;
    QTest::newRow("other says nothing and takes no place") << QVector<WrongRow> { other, empty,
        half } << u"У картинки 4 X верно, а Y нет. У картинки 2 строка не заполнена."_qs;
    // Twelve and eight words: the second would make the verdict too long to hear out.
    const WrongRow bothOff = wrong(8, { 3, 3 }, pair(4, 4));
    QTest::newRow("a second sentence too long is left out")
        << QVector<WrongRow> { half, bothOff } << u"У картинки 9 X и Y на одну клетку правее и выше."_qs;
    // Eight words and eight words: both fit, unlike the twelve and eight above.
    QTest::newRow("a short second sentence stays") << QVector<WrongRow> { half,
        oneOff } << u"У картинки 1 Y на одну клетку выше. У картинки 4 X верно, а Y нет."_qs;
    QTest::newRow("only other: nothing") << QVector<WrongRow> { other } << QString();
    QTest::newRow("no rows: nothing") << QVector<WrongRow> {} << QString();
}

void TestMistakeWords::twoKindsAtMostMostInstructiveFirst()
{
    QFETCH(QVector<WrongRow>, rows);
    QFETCH(QString, words);
    QCOMPARE(mistakeSentences(rows, Exercise::Entry).written, words);
}

// The verdict keeps its first words as they always were, then the sentences: the
// example of two wrong rows, from a check of a real table.
void TestMistakeWords::verdictBeginsWithTheCount()
{
    // The result is filled by hand, so the count and the list of mistakes can be varied apart from
    // each other below.
    EntryCheckResult result;
    result.kind = EntryCheckResult::Kind::Errors;
    result.errors = 2;
    result.mistakes = { wrong(2, { 2, 4 }, pair(4, 2)), wrong(4, { 1, 2 }, pair(1, 3)) };
    QCOMPARE(entryResultText(result).written,
        u"Количество ошибок: 2. У картинки 3 перепутаны X и Y. У картинки 5 Y на одну клетку выше."_qs);
    // The spoken count is reworded, not read out: the number becomes a word that agrees with
    // "ошибки".
    QCOMPARE(entryResultText(result).spoken,
        u"Две ошибки. У картинки три перепутаны икс и игрек. У картинки пять игрек на одну клетку выше."_qs);
    // The count stays at 2 because it comes from errors, not from the length of the list. The one
    // sentence left returns to its long form.
    result.mistakes.removeLast();
    QCOMPARE(entryResultText(result).written,
        u"Количество ошибок: 2. У картинки 3 перепутаны X и Y: X — внизу, Y — слева."_qs);
    // Without sentences the verdict ends in the space that would have parted them from the count.
    result.mistakes.clear();
    QCOMPARE(entryResultText(result).written, u"Количество ошибок: 2. "_qs);
    // errors is still 2 here, so it is kind that selects the praise.
    result.kind = EntryCheckResult::Kind::AllRight;
    QCOMPARE(entryResultText(result).written, u"Молодец! Все поля заполнены правильно."_qs);

    PlacementCheckResult placed;
    placed.errors = 1;
    placed.mistakes = { wrong(6, { 2, 1 }, Answer::none()) };
    QCOMPARE(placementResultText(placed).written, u"Количество ошибок: 1. Картинка 7 не на доске."_qs);
    placed.errors = 0;
    placed.mistakes.clear();
    QCOMPARE(placementResultText(placed).written, u"Молодец! Все картинки расставлены правильно."_qs);
}

// The spoken sentence says the written one in words: X and Y as letters' names, the
// picture's number in words; no digit or Latin letter reaches the engine.
void TestMistakeWords::spokenFormsSayTheSame()
{
    // Row 8 is the ninth picture, hence a board of side 9.
    const Phrase p = mistakeSentence(wrong(8, { 4, 4 }, pair(5, 3), 9), Exercise::Entry);
    QCOMPARE(p.written, u"У картинки 9 X и Y на одну клетку правее и ниже."_qs);
    QCOMPARE(p.spoken, u"У картинки девять икс и игрек на одну клетку правее и ниже."_qs);
}

// Only a QCoreApplication is created, so the test needs no display. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMistakeWords)
#include "tst_mistakewords.moc"
