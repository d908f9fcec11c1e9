#pragma once

#include "quorel/models/build_config.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "configs/config_product.h"
#include "program_wiring.h"
#include "support/di/service_registry.h"
#include "support/json/json.h"

#include <memory>

// The program's wiring, unless the test built it already; with empty settings unless the test
// registered its own. Call inside a TestEnvironment.
inline void wireProgramOnce()
{
    if (programWiringRegistered()) {
        return;
    }
    if (!di::isRegistered<Config>()) {
        ServiceRegistry::instance().registerSingleton<Config>(std::make_shared<ConfigProduct>());
    }
    registerProgramWiring();
}

// Applies to the program's build configuration service (wiring the program first when the test
// has not) a build configuration whose design is `design` and whose "texts_model" is
// `textsModel`, as if read from the asset at start-up; the design follows it. Call inside a
// TestEnvironment.
inline void applyBuildConfig(const Json &design = Json::object(), const Json &textsModel = Json::object())
{
    wireProgramOnce();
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
