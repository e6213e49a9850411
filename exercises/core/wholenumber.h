#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Reads a table cell's text as a 32-bit whole number, the way the child is allowed to
// write one:
//   any number of leading spaces (character 32 only),
//   at most one sign "+" or "-",
//   decimal digits, or a hexadecimal number after "$", "x", "X", "0x" or "0X",
//   and nothing after the digits.
// Decimal values must fit into -2147483648 ... 2147483647; leading zeros are fine.
// Hexadecimal numbers carry at most 32 significant bits and are read as two's
// complement ("$FFFFFFFF" is -1); a "-" in front negates the value.
// Anything else, an empty text included, is no whole number.
std::optional<qint32> parseWholeNumber(const QString& text);
