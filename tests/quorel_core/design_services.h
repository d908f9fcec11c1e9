#pragma once

#include "quorel/registration/white_label_registration.h"
#include "quorel/services/service_quorel_base_url.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "support/ui/service_display_scale.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/json/json.h"
#include "program_wiring.h"

#include <memory>

// The program's wiring (registerProgramWiring), with the build configuration service reading
// the asset at `assetPath`: the build configuration is the edge these tests replace.
inline void registerDesignServices(const QString &assetPath = ServiceQuorelBuildConfig::defaultAssetPath())
{
    registerProgramWiring();
    ServiceRegistry::instance().registerSingleton<ServiceQuorelBuildConfig>(
        std::make_shared<ServiceQuorelBuildConfig>(registeredDesignRebuild(), assetPath));
}

// The colour of the active design's preset as "#aarrggbb", "none" when it has no such key.
inline QString activeColor(const QString &key)
{
    const auto color = di::get<ServiceQuorelDesign>()->findColor(key);
    return color ? QStringLiteral("#%1").arg(color->rgba(), 8, 16, QLatin1Char('0')) : QStringLiteral("none");
}

// Applies a build configuration whose general design is `design` (JSON text).
inline void applyDesign(const QByteArray &design)
{
    Json document = Json::object();
    document["general_config"] = Json{{"config", JsonText::parse(design)}};
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
}
