#include "views/home/greeting_card_styles.h"

#include "quorel/services/service_quorel_design.h"

namespace GreetingCardStyles {

QColor cardColor(const ServiceQuorelDesign &design)
{
    return design.color(DesignColor::plain_1);
}

QColor textColor(const ServiceQuorelDesign &design)
{
    return design.colorSwitch(DesignColor::plain_2, DesignColor::basic_1, DesignColor::basic_1);
}

QColor accentColor(const ServiceQuorelDesign &design)
{
    return design.color(DesignColor::general);
}

QColor labelColor(const ServiceQuorelDesign &design)
{
    // The modern preset would name "basic_3", which is the card's own shade (202020 on 000000,
    // F0F0F0 on FFFFFF): its opposite "basic_1" is used, as for the other texts of the card.
    return design.colorSwitch(DesignColor::basic_3, DesignColor::basic_1, DesignColor::basic_1);
}

TextStyle medium(const ServiceQuorelDesign &design)
{
    return design.textStyle(DesignTextStyle::medium);
}

TextStyle name(const ServiceQuorelDesign &design)
{
    return design.textStyle(DesignTextStyle::name);
}

TextStyle small(const ServiceQuorelDesign &design)
{
    return design.textStyle(DesignTextStyle::small);
}

} // namespace GreetingCardStyles
