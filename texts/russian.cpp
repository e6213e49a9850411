/*
 * Turns numbers into Russian words and picks the noun form that goes with them. numberInWords()
 * splits a number into millions, thousands and a rest, and has appendBelowThousand() add the words
 * of each group that is not zero. countForm() looks only at the last two digits; nounFor() maps
 * its answer to one of three given strings, which serves both the caller's noun and the words for
 * thousand and million. counted() puts the two results together.
 */
#include "russian.h"

#include <QStringList>

namespace russian
{

namespace
{

// The index is the number itself, 0 to 19.
const char16_t* const Units[] = { u"ноль", u"один", u"два", u"три", u"четыре", u"пять", u"шесть", u"семь", u"восемь",
    u"девять", u"десять", u"одиннадцать", u"двенадцать", u"тринадцать", u"четырнадцать", u"пятнадцать", u"шестнадцать",
    u"семнадцать", u"восемнадцать", u"девятнадцать" };
// Indexed by the tens digit; the first two stay blank because numbers below 20 come whole from
// Units.
const char16_t* const Tens[] = { u"", u"", u"двадцать", u"тридцать", u"сорок", u"пятьдесят", u"шестьдесят",
    u"семьдесят", u"восемьдесят", u"девяносто" };
const char16_t* const Hundreds[] = { u"", u"сто", u"двести", u"триста", u"четыреста", u"пятьсот", u"шестьсот",
    u"семьсот", u"восемьсот", u"девятьсот" };

// n must be 0 to 19, the range of Units; larger numbers are taken apart before they get here.
QString unit(int n, Gender gender)
{
    if (n == 1 && gender == Gender::Feminine)
        return QStringLiteral("одна");
    if (n == 1 && gender == Gender::Neuter)
        return QStringLiteral("одно");
    if (n == 2 && gender == Gender::Feminine)
        return QStringLiteral("две");
    return QString::fromUtf16(Units[n]);
}

// 1 ... 999 in words; the last word agrees with the gender.
void appendBelowThousand(QStringList& words, int n, Gender gender)
{
    // 342 in the feminine gives «триста», leaves 42, gives «сорок», leaves 2 and ends with «две».
    if (n >= 100)
        words << QString::fromUtf16(Hundreds[n / 100]);
    n %= 100;
    // 10 to 19 are single words, so they skip Tens and go whole to unit().
    if (n >= 20) {
        words << QString::fromUtf16(Tens[n / 10]);
        n %= 10;
    }
    if (n > 0)
        words << unit(n, gender);
}

}

CountForm countForm(qint64 n)
{
    const qint64 a = n < 0 ? -n : n;
    const qint64 lastTwo = a % 100;
    const qint64 last = a % 10;
    // Must come before the tests of the last digit: 112 ends in 2 but takes Many, while 122 takes
    // Few.
    if (lastTwo >= 11 && lastTwo <= 14)
        return CountForm::Many;
    if (last == 1)
        return CountForm::One;
    if (last >= 2 && last <= 4)
        return CountForm::Few;
    return CountForm::Many;
}

QString nounFor(qint64 n, const QString& one, const QString& few, const QString& many)
{
    switch (countForm(n)) {
    case CountForm::One:
        return one;
    case CountForm::Few:
        return few;
    case CountForm::Many:
        break;
    }
    return many;
}

QString numberInWords(qint64 n, Gender gender)
{
    constexpr qint64 Largest = 999'999'999;
    if (n < -Largest || n > Largest) {
        // Digit by digit, each a word, so that the engine is never given digits.
        QStringList words;
        const QString digits = QString::number(n);
        for (const QChar c : digits)
            words << (c == QLatin1Char('-') ? QStringLiteral("минус") : unit(c.digitValue(), Gender::Masculine));
        return words.join(QLatin1Char(' '));
    }
    // Zero has no group to add, so without this the result would be an empty string.
    if (n == 0)
        return unit(0, gender);
    QStringList words;
    if (n < 0) {
        words << QStringLiteral("минус");
        // Cannot overflow, as the range check above has already turned larger sizes away.
        n = -n;
    }
    // 2 001 005 splits into 2, 1 and 5: «два миллиона одна тысяча пять».
    const int millions = int(n / 1'000'000);
    const int thousands = int(n / 1000 % 1000);
    const int rest = int(n % 1000);
    if (millions > 0) {
        appendBelowThousand(words, millions, Gender::Masculine);
        words << nounFor(millions, QStringLiteral("миллион"), QStringLiteral("миллиона"), QStringLiteral("миллионов"));
    }
    if (thousands > 0) {
        // «Тысяча» is feminine and «миллион» masculine whatever is being counted, so the caller's
        // gender reaches only the last group.
        appendBelowThousand(words, thousands, Gender::Feminine);
        words << nounFor(thousands, QStringLiteral("тысяча"), QStringLiteral("тысячи"), QStringLiteral("тысяч"));
    }
    if (rest > 0)
        appendBelowThousand(words, rest, gender);
    return words.join(QLatin1Char(' '));
}

QString counted(qint64 n, Gender gender, const QString& one, const QString& few, const QString& many)
{
    return numberInWords(n, gender) + QLatin1Char(' ') + nounFor(n, one, few, many);
}

}
