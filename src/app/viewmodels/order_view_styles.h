#pragma once

#include "app/libs/quorel_core/models/text_style.h"

#include <QColor>

// The text styles (with their colours) and colours of the order view's lines for the active
// design, taken once per update. Sizes are scaled to the window.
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

    static OrderViewStyles current();
};
