#pragma once

#include <QString>

// Text of a number rolling in an animated counter: rounded to `precision` digits after the "."
// (halves away from zero), its integer part grouped by threes with `separator`.
// 1234.1 with precision 2 and "." gives "1.234.10"; 1500 with 0 and " " gives "1 500".
namespace CounterFormat {
QString format(double value, int precision, const QString &separator);
} // namespace CounterFormat
