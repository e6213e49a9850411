// Feeds arbitrary texts to the whole-number reader and compares every answer
// with a second reading written here from the rules alone, in a different way
// (pattern match on the whole text, then arithmetic on digit strings), so that
// a slip in either shows up as a disagreement and stops the run.
#include "wholenumber.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace
{

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool allOf(const std::string& s, bool (*pred)(char))
{
    for (const char c : s) {
        if (!pred(c))
            return false;
    }
    return true;
}

std::string withoutLeadingZeros(const std::string& digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// Magnitude comparison of two digit strings without leading zeros.
bool notGreater(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

std::optional<int32_t> reference(const QString& text)
{
    // Only ASCII survives the trip through the 8-bit code page as something
    // that can be a space, a sign, a prefix or a digit.
    std::string s;
    for (const QChar ch : text) {
        if (ch.unicode() > 0x7F)
            return std::nullopt;
        s.push_back(char(ch.unicode()));
    }

    std::size_t pos = s.find_first_not_of(' ');
    if (pos == std::string::npos)
        return std::nullopt;
    s.erase(0, pos);

    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    if (s.empty())
        return std::nullopt;

    if (allOf(s, isDecimalDigit)) {
        const std::string digits = withoutLeadingZeros(s);
        if (!notGreater(digits, negative ? "2147483648" : "2147483647"))
            return std::nullopt;
        int64_t value = 0;
        for (const char c : digits)
            value = value * 10 + (c - '0');
        return int32_t(negative ? -value : value);
    }

    for (const char* prefix : { "$", "x", "X", "0x", "0X" }) {
        const std::string p(prefix);
        if (s.compare(0, p.size(), p) != 0)
            continue;
        const std::string rest = s.substr(p.size());
        if (rest.empty() || !allOf(rest, isHexDigit))
            continue;
        const std::string digits = withoutLeadingZeros(rest);
        if (digits.size() > 8)
            return std::nullopt;
        uint32_t bits = digits.empty() ? 0u : uint32_t(std::stoul(digits, nullptr, 16));
        if (negative)
            bits = ~bits + 1u;
        return int32_t(bits);
    }
    return std::nullopt;
}

void check(const QString& text)
{
    const std::optional<qint32> ours = parseWholeNumber(text);
    const std::optional<int32_t> expected = reference(text);
    if (ours.has_value() == expected.has_value() && (!ours || *ours == *expected))
        return;
    std::fprintf(stderr, "whole number disagreement on \"%s\": reader %s%lld, reference %s%lld\n",
        text.toUtf8().constData(), ours ? "" : "none/", ours ? (long long)*ours : 0LL, expected ? "" : "none/",
        expected ? (long long)*expected : 0LL);
    __builtin_trap();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* chars = reinterpret_cast<const char*>(data);
    // The bytes as the child's text, and the same bytes as raw UTF-16 so that
    // any character, surrogates and stand-ins included, can reach the reader.
    check(QString::fromUtf8(chars, qsizetype(size)));
    QString wide(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(wide.data(), data, size_t(wide.size()) * sizeof(QChar));
    check(wide);
    return 0;
}
