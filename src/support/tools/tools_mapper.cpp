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
    return asDoubleNullable(JsonText::dump(value));
}

QColor ToolsMapper::asColor(const QString &text)
{
    QString hex = text;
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
