#pragma once

#include <QString>

class ServiceQuorelDesign;

// The built-in promotion placeholder image of the design's active preset:
// "assets/basic/image_promo.png", "assets/classic/image_promo.png" or
// "assets/modern/image_promo.png".
QString designedAsset(const ServiceQuorelDesign &design);
