#pragma once

#include <QString>

// Numbers in Russian words, for the spoken forms: «две ошибки», «пять ошибок».
namespace russian
{

// The grammatical gender of the noun a number counts: «один мяч», «одна ошибка»,
// «одно поле»; «два», «две». Only one and two change with it.
enum class Gender { Masculine, Feminine, Neuter };

// The number in words, in the nominative: 0 «ноль», 21 «двадцать один»,
// 1000 «одна тысяча»; below zero with «минус». Up to 999 999 999 in size; a
// larger one is said in digits, one by one.
QString numberInWords(qint64 n, Gender gender = Gender::Masculine);

// Which of the three forms a noun takes after the number n: 1, 21, 101 take
// the first («ошибка»), 2–4, 22–24 the second («ошибки»), the rest, 11–14
// among them, the third («ошибок»).
enum class CountForm { One, Few, Many };
CountForm countForm(qint64 n);

// The noun in the form n asks for.
QString nounFor(qint64 n, const QString& one, const QString& few, const QString& many);

// The number in words followed by its noun: «две ошибки», «пять ошибок».
QString counted(qint64 n, Gender gender, const QString& one, const QString& few, const QString& many);

}
