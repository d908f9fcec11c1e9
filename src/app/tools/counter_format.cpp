#include "app/tools/counter_format.h"

#include <cmath>

QString CounterFormat::format(double value, int precision, const QString &separator)
{
    // Infinities and NaN have no digits to group, so they give an empty text.
    if (!std::isfinite(value)) {
        return QString();
    }
    precision = std::clamp(precision, 0, 6);
    const double scale = std::pow(10.0, precision);
    // Halves away from zero; the tiny nudge keeps 0.005 × 100 (0.49999…) from rounding down.
    const double scaled = std::round(std::abs(value) * scale * (1 + 1e-12));
    // Padding guarantees at least one integer digit: 0.05 at precision 2 scales to 5, becomes
    // "005" and splits into "0" and "05".
    const QString digits = QString::number(scaled, 'f', 0).rightJustified(precision + 1, QLatin1Char('0'));
    const QString integer = digits.left(digits.size() - precision);
    const QString fraction = digits.right(precision);

    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // Counts the digits still to come: in 1234567 separators go before the 2 (six left) and
        // the 5 (three left).
        if (i > 0 && (integer.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += integer[i];
    }
    // A value that rounds to zero loses its sign: -0.001 at precision 2 gives "0.00".
    QString text = (value < 0 && scaled > 0) ? QStringLiteral("-") + grouped : grouped;
    if (precision > 0) {
        text += QLatin1Char('.') + fraction;
    }
    return text;
}
