/*
 * Pins down which texts parseWholeNumber() takes as a 32-bit whole number and what value each one
 * gives. A table of hand-picked texts fixes the edges: spaces, signs, hexadecimal prefixes, range
 * and foreign characters. A loop over fixed and generated values then writes each in several forms
 * and expects it back. A refused text gives an empty optional, so 0 stays an ordinary result.
 */
#include "wholenumber.h"

#include <QtTest>

class TestWholeNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the two by the _data suffix and runs parses() once per row, so they must be
    // renamed together.
    void parses_data();
    void parses();
    void readsBackEveryWriting();
};

void TestWholeNumber::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Refused texts carry 0 here as a filler that parses() does not compare.
    QTest::addColumn<int>("value");

    QTest::newRow("plain digit") << u"3"_qs << true << 3;
    QTest::newRow("zero") << u"0"_qs << true << 0;
    QTest::newRow("leading space") << u" 3"_qs << true << 3;
    QTest::newRow("many leading spaces") << u"     3"_qs << true << 3;
    QTest::newRow("trailing space") << u"3 "_qs << false << 0;
    QTest::newRow("plus sign") << u"+3"_qs << true << 3;
    QTest::newRow("space then sign") << u"  -3"_qs << true << -3;
    QTest::newRow("leading zero") << u"03"_qs << true << 3;
    // Leading zeros do not count towards the range, however many there are.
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
    QTest::newRow("min int") << u"-2147483648"_qs << true << int(-2147483647 - 1);
    QTest::newRow("min int minus one") << u"-2147483649"_qs << false << 0;
    QTest::newRow("far out of range") << u"99999999999999999999"_qs << false << 0;
    // Hexadecimal gives the 32 bits themselves, so its limit is not the decimal one: 2147483648 is
    // refused above, while 0x80000000 is the same number and reads as the minimum.
    QTest::newRow("all ones hex is -1") << u"$FFFFFFFF"_qs << true << -1;
    QTest::newRow("top bit hex") << u"0x80000000"_qs << true << int(-2147483647 - 1);
    QTest::newRow("negated hex") << u"-$1"_qs << true << -1;
    QTest::newRow("negated all ones hex") << u"-$FFFFFFFF"_qs << true << 1;
    // The sign negates modulo 2^32, and 0x80000000 is its own negative there.
    QTest::newRow("negated top bit wraps") << u"-$80000000"_qs << true << int(-2147483647 - 1);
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
    QTest::newRow("double zero before x") << u"00x3"_qs << false << 0;
    QTest::newRow("another digit before x") << u"1x3"_qs << false << 0;
    QTest::newRow("Cyrillic letter") << u"з"_qs << false << 0;
    QTest::newRow("Cyrillic after digit") << u"3з"_qs << false << 0;
    QTest::newRow("no-break space before digit") << u"\u00A03"_qs << false << 0;
    QTest::newRow("fullwidth digit") << u"\uFF13"_qs << false << 0;
    QTest::newRow("Arabic-Indic digit") << u"\u0663"_qs << false << 0;
    // A QString may hold a nul inside its length; code that stopped at it would see a plain 3.
    QTest::newRow("embedded nul") << QString(QStringLiteral("3") + QChar(0)) << false << 0;
}

void TestWholeNumber::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<qint32> result = parseWholeNumber(text);
    QCOMPARE(result.has_value(), valid);
    // An empty optional must not be dereferenced.
    if (valid)
        QCOMPARE(*result, value);
}

// Any 32-bit value, written in decimal, in each hexadecimal form or with spaces and
// zeros in front, reads back as itself.
void TestWholeNumber::readsBackEveryWriting()
{
    QVector<qint32> values { 0, 1, -1, 9, 10, 15, 16, 255, 256, 2147483647, -2147483647 - 1, 0x7FFFFFF, 0x10000000 };
    quint32 x = 0x9E3779B9u;
    for (int i = 0; i < 2000; ++i) {
        // A xorshift step: from a seed other than 0 it never reaches 0, and the fixed seed makes a
        // failure repeat on the next run.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The shift runs from 0 to 31, so short numbers are tried as well as those near 32 bits.
        values << qint32(x) << qint32(x >> (i % 32));
    }
    for (const qint32 v : values) {
        const QString dec = QString::number(v);
        // Through quint32 a negative value becomes its bit pattern: -1 gives ffffffff, not -1.
        const QString hex = QString::number(quint32(v), 16);
        QCOMPARE(parseWholeNumber(dec), std::optional<qint32>(v));
        // The minimum has no positive counterpart in 32 bits, so qAbs() would overflow on it.
        if (v != -2147483647 - 1) {
            const qint32 magnitude = qAbs(v);
            QCOMPARE(parseWholeNumber(u"  00"_qs + QString::number(magnitude)), std::optional<qint32>(magnitude));
        }
        QCOMPARE(parseWholeNumber(u"$"_qs + hex), std::optional<qint32>(v));
        QCOMPARE(parseWholeNumber(u"0X"_qs + hex.toUpper()), std::optional<qint32>(v));
        // Subtracting as unsigned wraps where a signed minus would overflow; for v = 1 both sides
        // are -1.
        QCOMPARE(parseWholeNumber(u" -x"_qs + hex), std::optional<qint32>(qint32(0u - quint32(v))));
        QVERIFY2(!parseWholeNumber(dec + u' '), qPrintable(dec));
        // Padding to 8 digits puts the 1 in ninth place, beyond 32 bits: 255 becomes $1000000ff.
        QVERIFY2(!parseWholeNumber(u"$1"_qs + hex.rightJustified(8, u'0')), qPrintable(dec));
    }
}

QTEST_GUILESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
