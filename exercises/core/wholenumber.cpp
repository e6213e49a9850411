#include "wholenumber.h"

#include <QByteArray>

namespace
{

// The text is taken as 8-bit text in the Cyrillic Windows code page. That page shares
// its first 128 characters with ASCII; everything above is a letter or a sign of its
// own, and a character the page lacks becomes a stand-in. Neither can be part of a
// number, so any character outside ASCII marks the text as no whole number.
std::optional<QByteArray> toNarrowText(const QString& text)
{
    QByteArray narrow;
    narrow.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() > 0x7F)
            return std::nullopt;
        narrow.append(char(ch.unicode()));
    }
    return narrow;
}

int hexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

}

std::optional<qint32> parseWholeNumber(const QString& text)
{
    const std::optional<QByteArray> narrow = toNarrowText(text);
    if (!narrow)
        return std::nullopt;
    const QByteArray& s = *narrow;
    const qsizetype n = s.size();
    qsizetype i = 0;

    while (i < n && s[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    qsizetype hexStart = -1;
    if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X'))
        hexStart = i + 1;
    else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        hexStart = i + 2;

    if (hexStart >= 0) {
        i = hexStart;
        if (i == n)
            return std::nullopt;
        quint32 bits = 0;
        for (; i < n; ++i) {
            const int digit = hexDigitValue(s[i]);
            if (digit < 0)
                return std::nullopt;
            // A fifth nibble above 32 bits: more than 32 significant bits.
            if (bits > 0x0FFFFFFFu)
                return std::nullopt;
            bits = (bits << 4) | quint32(digit);
        }
        // Two's complement, with the negation wrapping in 32 bits as well.
        if (negative)
            bits = 0u - bits;
        return qint32(bits);
    }

    if (i == n)
        return std::nullopt;
    // Magnitudes up to 2147483648, the one that only a "-" makes valid.
    const quint64 limit = negative ? 2147483648ull : 2147483647ull;
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(s[i] - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
}
