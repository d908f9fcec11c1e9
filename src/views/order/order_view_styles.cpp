/*
 * Picks the styles and colours for order rows from the design it is given and returns them as a
 * plain value. That value does not follow later design changes, so it has to be built again after
 * one.
 */
#include "views/order/order_view_styles.h"

#include "quorel/services/service_quorel_design.h"

OrderViewStyles OrderViewStyles::of(const ServiceQuorelDesign &design, const QString &currencySign)
{
    // Keys by preset: basic, classic, modern.
    const QColor text = design.colorSwitch(DesignColor::basic_3, DesignColor::basic_1, DesignColor::basic_3);
    // The common base of quantity, price, currency and both modifier prices: they differ in colour
    // alone, so a key changed here changes them together.
    const TextStyle amount =
        design.textStyleSwitch(DesignTextStyle::g_small_2, DesignTextStyle::small_2, DesignTextStyle::small_2);

    OrderViewStyles styles;
    styles.currencySign = currencySign;
    styles.name = design.textStyle(DesignTextStyle::small_2).withColor(text);
    styles.quantity = amount.withColor(text);
    styles.price = styles.quantity;
    styles.currency = styles.quantity;
    styles.modifierPrice = amount.withColor(
        design.colorSwitch(DesignColor::dark_1, DesignColor::tertiary, DesignColor::tertiary));
    // The same key in every preset. In basic it matches the paid colour, so there only the "+ "
    // sets paid modifiers apart.
    styles.modifierPriceFree = amount.withColor(design.color(DesignColor::dark_1));
    styles.modifiersTitle = design.textStyleSwitch(DesignTextStyle::g_small_2, DesignTextStyle::small, DesignTextStyle::small)
                                .withColor(design.colorSwitch(DesignColor::dark_1, DesignColor::dark_1,
                                                              DesignColor::basic_3));
    styles.modifiersDividerColor =
        design.colorSwitch(DesignColor::basic_2, DesignColor::secondary, DesignColor::basic_3);
    // The switch takes one function per preset's config type; classic alone gets the thicker line.
    styles.modifiersDividerThickness = design.configSwitch([](const DesignConfigBasic &) { return 1.0; },
                                                           [](const DesignConfigClassic &) { return 1.5; },
                                                           [](const DesignConfigModern &) { return 1.0; });
    return styles;
}
