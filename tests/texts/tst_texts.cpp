/*
 * Checks the Russian wording the program shows and speaks: names for a screen reader, numbers
 * spelled out in words, and phrases that carry a written and a spoken form. Qt Test runs a slot
 * ending in _data first, then the slot of the same name once per row, fetching the columns by
 * name. Expected strings are spelled out in full, so a change of wording, case or punctuation in
 * the texts has to be made here as well. The counted verdict is tested alone and then again as the
 * first half of a joined phrase.
 */
#include "phrase.h"
#include "russian.h"
#include "texts.h"

#include <QRegularExpression>
#include <QtTest>

// Lets a gender travel through a data table: addColumn and QFETCH handle values by their meta
// type.
Q_DECLARE_METATYPE(russian::Gender)

class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The words a screen reader reads of the board, the strip and the table: the
    // picture names follow the picture list's order, the axes are words its voice
    // says right, and no text asks it to say a Latin letter.
    void readerWords()
    {
        QCOMPARE(texts::pictureName(0), u"яблоко"_qs);
        QCOMPARE(texts::pictureName(8), u"звезда"_qs);
        // Names run from index 0 to 8; an index on either side of that range gets the general word
        // for a picture instead.
        QCOMPARE(texts::pictureName(9), u"картинка"_qs);
        QCOMPARE(texts::pictureName(-1), u"картинка"_qs);
        // The place is said as given, while the picture is an index from 0, so 2 picks the third
        // name.
        QCOMPARE(texts::stripPlace(3, 2), u"Картинка 3 — рыбка"_qs);
        QCOMPARE(texts::cellCoords(2, 5), u"икс 2, игрек 5"_qs);
        QCOMPARE(texts::checkedCell(u"12"_qs, true), u"12, верно"_qs);
        QCOMPARE(texts::checkedCell(u"12"_qs, false), u"12, неверно"_qs);
        // With no cell text the verdict stands alone, without a comma in front of it.
        QCOMPARE(texts::checkedCell(QString(), false), u"неверно"_qs);
        // Only letters are ruled out here; digits may stay, as cellCoords(1, 9) and stripPlace(1,
        // 0) show.
        const QRegularExpression latin(u"[A-Za-z]"_qs);
        QStringList all { texts::boardName(), texts::stripName(), texts::axisXName(), texts::axisYName(),
            texts::onBoard(), texts::notOnBoardYet(), texts::chosenPicture(), texts::cellCoords(1, 9),
            texts::emptyCell(), texts::framedMistake(), texts::pointedBy(4), texts::stripPlace(1, 0) };
        for (int image = 0; image < 9; ++image)
            all << texts::pictureName(image);
        for (const QString& text : all)
            QVERIFY2(!text.contains(latin), qPrintable(text));
    }

    void numberInWords_data()
    {
        // The column is qint64 because 12'345'678'901 does not fit 32 bits. Each row casts its
        // literal, since the type of a streamed value must match the column's exactly.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<russian::Gender>("gender");
        QTest::addColumn<QString>("words");
        using G = russian::Gender;
        QTest::newRow("zero") << qint64(0) << G::Feminine << u"ноль"_qs;
        QTest::newRow("one, masculine") << qint64(1) << G::Masculine << u"один"_qs;
        QTest::newRow("one, feminine") << qint64(1) << G::Feminine << u"одна"_qs;
        QTest::newRow("one, neuter") << qint64(1) << G::Neuter << u"одно"_qs;
        QTest::newRow("two, masculine") << qint64(2) << G::Masculine << u"два"_qs;
        QTest::newRow("two, feminine") << qint64(2) << G::Feminine << u"две"_qs;
        QTest::newRow("two, neuter") << qint64(2) << G::Neuter << u"два"_qs;
        QTest::newRow("nine") << qint64(9) << G::Feminine << u"девять"_qs;
        QTest::newRow("eleven") << qint64(11) << G::Feminine << u"одиннадцать"_qs;
        // The teens are single words that ignore the gender: feminine 12 stays "двенадцать", while
        // feminine 42 ends in "две".
        QTest::newRow("twelve, not two") << qint64(12) << G::Feminine << u"двенадцать"_qs;
        QTest::newRow("twenty") << qint64(20) << G::Masculine << u"двадцать"_qs;
        QTest::newRow("twenty-one, feminine") << qint64(21) << G::Feminine << u"двадцать одна"_qs;
        QTest::newRow("forty-two, feminine") << qint64(42) << G::Feminine << u"сорок две"_qs;
        QTest::newRow("ninety-nine") << qint64(99) << G::Masculine << u"девяносто девять"_qs;
        QTest::newRow("one hundred") << qint64(100) << G::Masculine << u"сто"_qs;
        QTest::newRow("one hundred and one, feminine") << qint64(101) << G::Feminine << u"сто одна"_qs;
        QTest::newRow("two hundred and twelve") << qint64(212) << G::Masculine << u"двести двенадцать"_qs;
        // The gender asked for touches only the units at the end; the thousands agree with their
        // own feminine noun. So masculine 2002 has "две" before the thousands and "два" after
        // them.
        QTest::newRow("thousand is feminine") << qint64(1000) << G::Masculine << u"одна тысяча"_qs;
        QTest::newRow("two thousand two") << qint64(2002) << G::Masculine << u"две тысячи два"_qs;
        QTest::newRow("five thousand") << qint64(5000) << G::Masculine << u"пять тысяч"_qs;
        QTest::newRow("eleven thousand") << qint64(11000) << G::Masculine << u"одиннадцать тысяч"_qs;
        // Three groups at once: 2 with the masculine million, 021 with the feminine thousand, then
        // 305.
        QTest::newRow("millions") << qint64(2'021'305) << G::Feminine
                                  << u"два миллиона двадцать одна тысяча триста пять"_qs;
        QTest::newRow("below zero") << qint64(-3) << G::Masculine << u"минус три"_qs;
        QTest::newRow("too large: digit by digit") << qint64(12'345'678'901) << G::Masculine
                                                   << u"один два три четыре пять шесть семь восемь девять ноль один"_qs;
    }

    void numberInWords()
    {
        QFETCH(qint64, n);
        QFETCH(russian::Gender, gender);
        QFETCH(QString, words);
        QCOMPARE(russian::numberInWords(n, gender), words);
    }

    // The written verdict is the number in digits, as ever; the spoken one
    // says it in words with the noun in the form the number asks for.
    void errorCount_data()
    {
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("spoken");
        // The rows cover the three forms of the noun: "ошибка" after 1 and 21, "ошибки" after 2 to
        // 4 and 22, "ошибок" after 5, 9, 11 and 14.
        QTest::newRow("1") << 1 << u"Одна ошибка."_qs;
        QTest::newRow("2") << 2 << u"Две ошибки."_qs;
        QTest::newRow("3") << 3 << u"Три ошибки."_qs;
        QTest::newRow("4") << 4 << u"Четыре ошибки."_qs;
        QTest::newRow("5") << 5 << u"Пять ошибок."_qs;
        QTest::newRow("9") << 9 << u"Девять ошибок."_qs;
        QTest::newRow("11, not one") << 11 << u"Одиннадцать ошибок."_qs;
        QTest::newRow("14, not four") << 14 << u"Четырнадцать ошибок."_qs;
        QTest::newRow("21") << 21 << u"Двадцать одна ошибка."_qs;
        QTest::newRow("22") << 22 << u"Двадцать две ошибки."_qs;
    }

    void errorCount()
    {
        QFETCH(int, errors);
        QFETCH(QString, spoken);
        const Phrase verdict = texts::errorCount(errors);
        // The written form ends in a space, the spoken one at its full stop; phrasesJoin() depends
        // on this difference.
        QCOMPARE(verdict.written, u"Количество ошибок: "_qs + QString::number(errors) + u". "_qs);
        QCOMPARE(verdict.spoken, spoken);
    }

    // What the engine is given holds nothing it would spell or read in
    // English: no Latin letter, no digit, no quotation mark.
    void spokenFormsHoldOnlyWords_data()
    {
        QTest::addColumn<Phrase>("phrase");
        const auto catalogue = texts::spokenCatalogue();
        // One row per entry, so a bad phrase fails by itself and the report gives its name.
        for (const auto& entry : catalogue)
            QTest::newRow(qPrintable(entry.name)) << entry.phrase;
    }

    void spokenFormsHoldOnlyWords()
    {
        QFETCH(Phrase, phrase);
        QVERIFY(!phrase.written.isEmpty());
        QVERIFY(!phrase.spoken.isEmpty());
        // Static, so the pattern is compiled once for all rows.
        static const QRegularExpression spelled(QStringLiteral("[A-Za-z0-9«»\"„“”'`]"));
        const QRegularExpressionMatch found = spelled.match(phrase.spoken);
        QVERIFY2(!found.hasMatch(), qPrintable(u"\""_qs + found.captured() + u"\" in: "_qs + phrase.spoken));
    }

    void catalogueNamesAreUnique()
    {
        QSet<QString> names;
        const auto catalogue = texts::spokenCatalogue();
        for (const auto& entry : catalogue) {
            // These names label the rows of spokenFormsHoldOnlyWords(), where two equal ones could
            // not be told apart in a report.
            QVERIFY2(!names.contains(entry.name), qPrintable(entry.name));
            names.insert(entry.name);
        }
    }

    // Sentences are put together as the balloon shows them and as they are said.
    void phrasesJoin()
    {
        // The written half already ends in a space and the spoken half does not, yet both must
        // come out with exactly one space between the sentences.
        const Phrase verdict = texts::errorCount(2) + Phrase { u"Ещё раз."_qs, u"Ещё раз."_qs };
        QCOMPARE(verdict.written, u"Количество ошибок: 2. Ещё раз."_qs);
        QCOMPARE(verdict.spoken, u"Две ошибки. Ещё раз."_qs);
        Phrase empty;
        // Appending to an empty phrase must give the other phrase unchanged, with no space in
        // front.
        empty += texts::entryAllRight();
        QCOMPARE(empty, texts::entryAllRight());
        QVERIFY(Phrase().isEmpty());
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
