/*
 * Converts loosely typed input to numbers and colours, and formats amounts as text. Number parsing
 * reports failure as an empty optional, while colour parsing throws. The amount formatters build
 * on one another: the value is cut and padded to two decimals, then grouped, then stripped of a
 * zero fraction, so 1234 passes through "1234.00" and a grouped form before it loses ".00".
 */
#include "support/tools/tools_mapper.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

std::optional<double> ToolsMapper::asDoubleNullable(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            compact.append(c);
        }
    }
    // The pattern needs a digit in the mantissa and takes only a point as decimal sign: "5.", ".5"
    // and "1e3" pass, "." and "1,5" do not. The words for NaN and infinity are matched separately,
    // with exact case.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (compact == QLatin1String("NaN")) {
        return std::nan("");
    }
    if (compact == QLatin1String("Infinity") || compact == QLatin1String("+Infinity")) {
        return HUGE_VAL;
    }
    if (compact == QLatin1String("-Infinity")) {
        return -HUGE_VAL;
    }
    if (!number.match(compact).hasMatch()) {
        return std::nullopt;
    }
    // Text that fits the pattern can still be out of range: "1e999" overflows and gives nothing.
    bool ok = false;
    const double value = compact.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ToolsMapper::asDoubleNullable(const Json &value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return asDoubleNullable(JsonText::toQString(value.get_ref<const std::string &>()));
    }
    // What remains is a boolean, array or object; its JSON text, such as true or [1], does not
    // match the number pattern.
    return asDoubleNullable(JsonText::dump(value));
}

QColor ToolsMapper::asColor(const QString &text)
{
    QString hex = text;
    // The opaque alpha goes in front even of a '#', which is removed next: "#102030" becomes
    // "ff#102030", then "ff102030".
    if (hex.size() == 6 || hex.size() == 7) {
        hex.prepend(QStringLiteral("ff"));
    }
    hex.remove(hex.indexOf(QLatin1Char('#')), hex.contains(QLatin1Char('#')) ? 1 : 0);
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!digits.match(hex).hasMatch()) {
        throw std::invalid_argument("not a colour: " + text.toStdString());
    }
    bool ok = false;
    const quint32 argb = hex.toUInt(&ok, 16);
    if (!ok) {
        throw std::invalid_argument("not a colour: " + text.toStdString());
    }
    return QColor::fromRgba(argb);
}

QString ToolsMapper::padTwoAfterDot(const QString &plain)
{
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return plain + QStringLiteral(".00");
    }
    if (plain.size() - dot - 1 == 1) {
        return plain + QLatin1Char('0');
    }
    return plain;
}

QString ToolsMapper::groupThousands(const QString &plain, const QString &separator)
{
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    const QString integer = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot);
    // The sign is not a digit: it stays in front and never gets a separator after it.
    const qsizetype digitsStart = integer.startsWith(QLatin1Char('-')) ? 1 : 0;

    QString grouped;
    grouped.reserve(integer.size() + integer.size() / 3 + fraction.size());
    int counted = 0;
    // Digits are taken from the right, and a separator is added only when another digit follows.
    // So "123456" gets one after three digits and none in front.
    for (qsizetype i = integer.size() - 1; i >= digitsStart; --i) {
        if (counted > 0 && counted % 3 == 0) {
            grouped.prepend(separator);
        }
        grouped.prepend(integer.at(i));
        ++counted;
    }
    return integer.left(digitsStart) + grouped + fraction;
}

QString ToolsMapper::dropZeroFraction(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // Only a fraction of exactly two zeros is dropped; "5.0" and "5.000" stay as they are.
    if (dot >= 0 && QStringView(text).mid(dot + 1) == u"00") {
        return text.left(dot);
    }
    return text;
}

QString ToolsMapper::twoAfterDot(double value)
{
    if (!std::isfinite(value)) {
        return QString();
    }
    // Cut at the second decimal of the value's shortest decimal text, not of value × 100: in
    // binary 0.29 × 100 is 28.999…, which would show 0.28 points.
    return padTwoAfterDot(Decimal::fromDouble(value).truncate(2).toString());
}

QString ToolsMapper::roundPrice_twoAfterDot(double value)
{
    const QString plain = twoAfterDot(value);
    // The empty text of a value that is not finite is passed on as it is.
    return plain.isEmpty() ? plain : groupThousands(plain);
}

QString ToolsMapper::roundPrice_optionalDot(double value)
{
    return dropZeroFraction(roundPrice_twoAfterDot(value));
}
