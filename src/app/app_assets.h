#pragma once

#include <QString>

// The active preset's built-in promotion placeholder image: "assets/basic/image_promo.png",
// "assets/classic/image_promo.png" or "assets/modern/image_promo.png".
QString designedAsset();
