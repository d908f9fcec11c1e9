/*
 * Resolves the styles and colours of the order lines from the given design into one plain value,
 * so that building the rows needs no style lookups. Each switch names its choice for basic,
 * classic and modern in that order. The result is a snapshot: it does not follow a later design
 * change and has to be built again.
 */
#include "app/viewmodels/order_view_styles.h"

#include "app/libs/quorel_core/services/service_quorel_design.h"

OrderViewStyles OrderViewStyles::of(const ServiceQuorelDesign &design, const QString &currencySign)
{
    // Keys by preset: basic, classic, modern.
    const QColor text = design.colorSwitch(QStringLiteral("basic_3"), QStringLiteral("basic_1"), QStringLiteral("basic_3"));
    // Left without a colour, because product amounts, paid modifiers and free modifiers share this
    // style and each add their own.
    const TextStyle amount =
        design.textStyleSwitch(QStringLiteral("g_small_2"), QStringLiteral("small_2"), QStringLiteral("small_2"));

    OrderViewStyles styles;
    styles.currencySign = currencySign;
    styles.name = design.textStyle(QStringLiteral("small_2")).withColor(text);
    styles.quantity = amount.withColor(text);
    // Price and currency copy the quantity style, so it must be set first.
    styles.price = styles.quantity;
    styles.currency = styles.quantity;
    styles.modifierPrice = amount.withColor(
        design.colorSwitch(QStringLiteral("dark_1"), QStringLiteral("tertiary"), QStringLiteral("tertiary")));
    // The basic preset also uses dark_1 for paid modifiers, so there both look the same; the keys
    // differ in classic and modern.
    styles.modifierPriceFree = amount.withColor(design.color(QStringLiteral("dark_1")));
    styles.modifiersTitle = design.textStyleSwitch(QStringLiteral("g_small_2"), QStringLiteral("small"), QStringLiteral("small"))
                                .withColor(design.colorSwitch(QStringLiteral("dark_1"), QStringLiteral("dark_1"),
                                                              QStringLiteral("basic_3")));
    styles.modifiersDividerColor =
        design.colorSwitch(QStringLiteral("basic_2"), QStringLiteral("secondary"), QStringLiteral("basic_3"));
    styles.modifiersDividerThickness = design.configSwitch([](const DesignConfigBasic &) { return 1.0; },
                                                           [](const DesignConfigClassic &) { return 1.5; },
                                                           [](const DesignConfigModern &) { return 1.0; });
    return styles;
}
