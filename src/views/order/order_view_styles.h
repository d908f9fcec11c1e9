#pragma once

#include "quorel/models/text_style.h"

#include <QColor>
#include <QString>

class ServiceQuorelDesign;

// The text styles (with their colours) and colours of the order view's lines for the active
// design, taken once per refresh. Sizes are scaled to the window.
struct OrderViewStyles {
    TextStyle name;
    TextStyle quantity;
    TextStyle price;
    TextStyle currency;
    // Modifier prices: with a cost above zero, and without.
    TextStyle modifierPrice;
    TextStyle modifierPriceFree;
    TextStyle modifiersTitle;
    QColor modifiersDividerColor;
    double modifiersDividerThickness = 1;
    // The product's currency sign, set beside each price.
    QString currencySign;

    static OrderViewStyles of(const ServiceQuorelDesign &design, const QString &currencySign);
};
