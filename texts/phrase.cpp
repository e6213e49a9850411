/*
 * Joins and compares phrases, handling the written and the spoken form side by side; operator+ and
 * operator!= rest on += and ==.
 */
#include "phrase.h"

Phrase& Phrase::operator+=(const Phrase& next)
{
    written += next.written;
    // No space is added beside an empty spoken form, or after one already ending in a space.
    if (!spoken.isEmpty() && !next.spoken.isEmpty() && !spoken.back().isSpace())
        spoken += QLatin1Char(' ');
    spoken += next.spoken;
    return *this;
}

Phrase operator+(Phrase first, const Phrase& next)
{
    first += next;
    return first;
}

bool operator==(const Phrase& a, const Phrase& b)
{
    return a.written == b.written && a.spoken == b.spoken;
}

bool operator!=(const Phrase& a, const Phrase& b)
{
    return !(a == b);
}
