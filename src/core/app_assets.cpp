/*
 * Picks an image path by the design's active preset; configSwitch takes one handler for each of
 * the three configurations and returns the chosen one's path.
 */
#include "core/app_assets.h"

#include "quorel/services/service_quorel_design.h"

QString designedAsset(const ServiceQuorelDesign &design)
{
    const QString basic = QStringLiteral("assets/basic/image_promo.png");
    return design.configSwitch(
        [&](const DesignConfigBasic &) { return basic; },
        [](const DesignConfigClassic &) { return QStringLiteral("assets/classic/image_promo.png"); },
        [](const DesignConfigModern &) { return QStringLiteral("assets/modern/image_promo.png"); });
}
