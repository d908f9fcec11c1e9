#pragma once

#include "app/libs/quorel_core/models/build_config.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"
#include "support/json/json.h"

#include <memory>

// Registers the build configuration and design services (when not yet registered) and applies a
// build configuration whose design is `design` and whose "texts_model" is `textsModel`, as if
// read from the asset at start-up. Call inside a TestEnvironment.
inline void applyBuildConfig(const Json &design = Json::object(), const Json &textsModel = Json::object())
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ServiceQuorelDesign>()) {
        registry.registerLazySingleton<ServiceQuorelDesign>([] {
            auto service = std::make_shared<ServiceQuorelDesign>();
            service->setUseDefaultConfigSource([] { return false; });
            return service;
        });
    }
    if (!registry.isRegistered<ServiceQuorelBuildConfig>()) {
        registry.registerLazySingleton<ServiceQuorelBuildConfig>([] { return std::make_shared<ServiceQuorelBuildConfig>(); });
    }
    Json document = Json::object();
    document["general_config"] = Json{{"config", design}};
    document["texts_model"] = textsModel;
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
}

// A design of the given preset.
inline void applyPreset(const char *preset)
{
    applyBuildConfig(Json{{"preset", preset}});
}
