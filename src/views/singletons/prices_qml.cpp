/*
 * Formats amounts and counter values for QML; only the currency sign needs the instance and its
 * configuration, the rest is static.
 */
#include "views/singletons/prices_qml.h"

#include "core/tools/counter_format.h"
#include "core/tools/tools_mapper_decimal.h"
#include "configs/config.h"
#include "support/decimal/decimal.h"
#include "views/view_services.h"
#include "support/di/service_registry.h"

PricesQml::PricesQml(const ViewServices &services, QObject *parent) : QObject(parent), m_config(services.config()) {}

PricesQml *PricesQml::create(QQmlEngine *, QJSEngine *)
{
    PricesQml *prices = di::get<PricesQml>().get();
    QJSEngine::setObjectOwnership(prices, QJSEngine::CppOwnership);
    return prices;
}

QString PricesQml::currencySign() const
{
    return m_config->currencySign();
}

QString PricesQml::optionalDot(const QString &amount)
{
    // A failed parse becomes an empty string, so a binding shows nothing instead of raising an
    // error.
    const auto value = Decimal::tryParse(amount);
    return value ? ToolsMapperDecimal::roundPrice_optionalDot(*value) : QString();
}

QString PricesQml::counterText(double value, int precision, const QString &separator, const QString &prefix,
                               const QString &suffix)
{
    // Only the value is rounded and grouped; prefix and suffix are joined on untouched.
    return prefix + CounterFormat::format(value, precision, separator) + suffix;
}
