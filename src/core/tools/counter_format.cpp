/*
 * Rounds the value once to a whole number of its last shown digit, then cuts integer part and
 * fraction from that number's digits.
 */
#include "core/tools/counter_format.h"

#include "support/tools/tools_mapper.h"

#include <algorithm>
#include <cmath>

QString CounterFormat::format(double value, int precision, const QString &separator)
{
    if (!std::isfinite(value)) {
        return QString();
    }
    precision = std::clamp(precision, 0, 6);
    const double scale = std::pow(10.0, precision);
    // Halves away from zero; the tiny nudge keeps 0.005 × 100 (0.49999…) from rounding down.
    const double scaled = std::round(std::abs(value) * scale * (1 + 1e-12));
    // Padding leaves a digit before the point: 0.05 with precision 2 gives "5", then "005" and
    // "0.05".
    const QString digits = QString::number(scaled, 'f', 0).rightJustified(precision + 1, QLatin1Char('0'));
    QString plain = digits.left(digits.size() - precision);
    // A value that rounds to zero, like -0.001 with precision 2, gets no minus.
    if (value < 0 && scaled > 0) {
        plain.prepend(QLatin1Char('-'));
    }
    if (precision > 0) {
        plain += QLatin1Char('.') + digits.right(precision);
    }
    return ToolsMapper::groupThousands(plain, separator);
}
