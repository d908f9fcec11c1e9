#pragma once

#include "quorel/models/text_style.h"

#include <QColor>

class ServiceQuorelDesign;

// Colours and text styles shared by the anonymous and the client card. The cards are "plain_1";
// their texts are "plain_2" in the basic preset and "basic_1" in classic and modern, where
// "plain_1" and "basic_1" are opposites in both themes (classic: FFFFFF card with 080808 text
// in light, 000000 with F8F8F8 in dark; modern: 000000 with F0F0F0 in light, FFFFFF with 202020
// in dark).
namespace GreetingCardStyles {
QColor cardColor(const ServiceQuorelDesign &design);
// The greeting, the loyalty text and the client card's message.
QColor textColor(const ServiceQuorelDesign &design);
// The digits of the loyalty text.
QColor accentColor(const ServiceQuorelDesign &design);
// The client card's labels and name.
QColor labelColor(const ServiceQuorelDesign &design);
TextStyle medium(const ServiceQuorelDesign &design);
TextStyle name(const ServiceQuorelDesign &design);
TextStyle small(const ServiceQuorelDesign &design);
} // namespace GreetingCardStyles
