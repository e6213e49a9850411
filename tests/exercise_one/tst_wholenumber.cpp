/*
 * Checks parseWholeNumber, which turns text into an optional 32-bit signed number, against a table
 * of accepted and rejected spellings. parses_data() fills the table and parses() runs once for
 * each row of it. Together the rows fix the grammar: leading spaces, at most one sign, then
 * decimal digits or a hex prefix ($, x, X, 0x, 0X) with hex digits, and nothing after them.
 */
#include "wholenumber.h"

#include <QtTest>

class TestWholeNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the table by name, as the test's slot name plus "_data", so the two slots must
    // be renamed together.
    void parses_data();
    void parses();
};

void TestWholeNumber::parses_data()
{
    // The column names and types have to match the QFETCH lines in parses().
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("plain digit") << u"3"_qs << true << 3;
    QTest::newRow("zero") << u"0"_qs << true << 0;
    QTest::newRow("leading space") << u" 3"_qs << true << 3;
    QTest::newRow("many leading spaces") << u"     3"_qs << true << 3;
    // Spaces are skipped only in front. In rejected rows the value 0 is a filler that parses()
    // does not compare.
    QTest::newRow("trailing space") << u"3 "_qs << false << 0;
    QTest::newRow("plus sign") << u"+3"_qs << true << 3;
    QTest::newRow("space then sign") << u"  -3"_qs << true << -3;
    QTest::newRow("leading zero") << u"03"_qs << true << 3;
    // Range has to be judged by value and not by length: these digits outnumber those of the
    // largest int, yet give 7.
    QTest::newRow("many leading zeros") << u"0000000000000000000007"_qs << true << 7;
    QTest::newRow("dollar hex") << u"$3"_qs << true << 3;
    QTest::newRow("x hex") << u"x3"_qs << true << 3;
    QTest::newRow("X hex") << u"X3"_qs << true << 3;
    QTest::newRow("0x hex") << u"0x3"_qs << true << 3;
    QTest::newRow("0X hex") << u"0X3"_qs << true << 3;
    QTest::newRow("hex letters both cases") << u"$aF"_qs << true << 0xAF;
    QTest::newRow("signed hex") << u"+$A"_qs << true << 10;
    QTest::newRow("negative decimal") << u"-3"_qs << true << -3;
    QTest::newRow("decimal point") << u"3.0"_qs << false << 0;
    QTest::newRow("comma") << u"3,0"_qs << false << 0;
    QTest::newRow("max int") << u"2147483647"_qs << true << 2147483647;
    QTest::newRow("max int plus one") << u"2147483648"_qs << false << 0;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
    // not have the int type of the column.
    QTest::newRow("min int") << u"-2147483648"_qs << true << int(-2147483647 - 1);
    QTest::newRow("min int minus one") << u"-2147483649"_qs << false << 0;
    QTest::newRow("far out of range") << u"99999999999999999999"_qs << false << 0;
    // Hex is taken as a 32-bit pattern, so the upper half gives negative numbers, while decimal
    // beyond the int range is rejected.
    QTest::newRow("all ones hex is -1") << u"$FFFFFFFF"_qs << true << -1;
    QTest::newRow("top bit hex") << u"0x80000000"_qs << true << int(-2147483647 - 1);
    QTest::newRow("negated hex") << u"-$1"_qs << true << -1;
    // The sign applies after the pattern is read: $FFFFFFFF is -1, and its negation is 1.
    QTest::newRow("negated all ones hex") << u"-$FFFFFFFF"_qs << true << 1;
    // Negation wraps modulo 2^32, where 80000000 is its own negative.
    QTest::newRow("negated top bit wraps") << u"-$80000000"_qs << true << int(-2147483647 - 1);
    // At most eight hex digits count after leading zeros are dropped, so this fails and the next
    // row passes.
    QTest::newRow("9 significant hex digits") << u"$100000000"_qs << false << 0;
    QTest::newRow("9 hex digits, leading zero") << u"$0FFFFFFFF"_qs << true << -1;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("spaces only") << u"   "_qs << false << 0;
    QTest::newRow("lone plus") << u"+"_qs << false << 0;
    QTest::newRow("lone minus") << u"-"_qs << false << 0;
    QTest::newRow("two signs") << u"+-3"_qs << false << 0;
    QTest::newRow("sign then space") << u"- 3"_qs << false << 0;
    QTest::newRow("leading tab") << u"\t3"_qs << false << 0;
    QTest::newRow("trailing tab") << u"3\t"_qs << false << 0;
    QTest::newRow("letters") << u"abc"_qs << false << 0;
    QTest::newRow("letter after digits") << u"3a"_qs << false << 0;
    QTest::newRow("hex digits without prefix") << u"A"_qs << false << 0;
    QTest::newRow("prefix without digits") << u"$"_qs << false << 0;
    QTest::newRow("0x without digits") << u"0x"_qs << false << 0;
    QTest::newRow("hex with non-hex letter") << u"$3G"_qs << false << 0;
    QTest::newRow("space after hex prefix") << u"$ 3"_qs << false << 0;
    // Only a single zero may stand before x; here x follows the number 00 and is a stray letter.
    QTest::newRow("double zero before x") << u"00x3"_qs << false << 0;
    QTest::newRow("Cyrillic letter") << u"з"_qs << false << 0;
    QTest::newRow("Cyrillic after digit") << u"3з"_qs << false << 0;
    // QChar::isSpace() and isDigit() accept this space and the digits in the next two rows, so a
    // parser built on them would fail here.
    QTest::newRow("no-break space before digit") << u"\u00A03"_qs << false << 0;
    QTest::newRow("fullwidth digit") << u"\uFF13"_qs << false << 0;
    QTest::newRow("Arabic-Indic digit") << u"\u0663"_qs << false << 0;
    // The string has length two; a parser that took the nul as the end of the text would wrongly
    // accept it.
    QTest::newRow("embedded nul") << QString(QStringLiteral("3") + QChar(0)) << false << 0;
}

void TestWholeNumber::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<qint32> result = parseWholeNumber(text);
    // QCOMPARE leaves the function on a mismatch, so the optional is dereferenced below only when
    // it holds a value.
    QCOMPARE(result.has_value(), valid);
    if (valid)
        QCOMPARE(*result, value);
}

QTEST_GUILESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
