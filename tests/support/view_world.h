#pragma once

#include "app/dialogs/widget_alert_presenter.h"
#include "app/libs/quorel_core/models/build_config.h"
#include "app/libs/quorel_core/services/service_quorel_base_url.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_debug.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/models/app_context/app_context.h"
#include "app/previews/preview_looks.h"
#include "app/services/dish_images/shared_image_file_cache.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_dish_images.h"
#include "support/ui/service_display_scale.h"
#include "support/app/app_assets.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/tools_figma.h"
#include "support/images/base_cache_manager.h"
#include "configs/config_product.h"
#include "support/json/json.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/ui/flushbar_overlay.h"
#include "test_support.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// Registers T from `factory` unless the test (or the link's world) already registered one.
template <class T>
void registerUnlessPresent(std::function<std::shared_ptr<T>()> factory)
{
    if (!di::isRegistered<T>()) {
        ServiceRegistry::instance().registerLazySingleton<T>(std::move(factory));
    }
}

// What a page reads besides the link: design, build configuration, localization, display
// scale, dish images (their disk cache in the test's data directory), the list of shipped
// assets (none loaded), the debug service (off; its log file switch does nothing) and the design
// overlay tool (no token); and, unless the link's world brought them, an event bus, the default
// settings, a settings store in the data directory and the slow request switch.
inline void registerPageServices()
{
    auto &registry = ServiceRegistry::instance();
    registerUnlessPresent<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    registerUnlessPresent<Config>([] { return std::make_shared<ConfigProduct>(); });
    if (!registry.isRegistered<ToolsStorage>()) {
        auto storage = std::make_shared<ToolsStorage>();
        QCoro::waitFor(storage->init());
        registry.registerSingleton<ToolsStorage>(storage);
    }
    registerUnlessPresent<SlowRequestSimulation>([] { return std::make_shared<SlowRequestSimulation>(); });
    registry.registerLazySingleton<ServiceQuorelDebug>([] {
        return std::make_shared<ServiceQuorelDebug>(di::get<ToolsStorage>(), di::get<SlowRequestSimulation>(),
                                                    [](bool) -> QCoro::Task<> { co_return; });
    });
    registry.registerLazySingleton<ServiceAssets>([] { return std::make_shared<ServiceAssets>(); });
    registry.registerLazySingleton<ToolsFigma>(
        [] { return std::make_shared<ToolsFigma>(di::get<ToolsStorage>(), di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ServiceQuorelBuildConfig>([] { return std::make_shared<ServiceQuorelBuildConfig>(); });
    registry.registerLazySingleton<ServiceQuorelBaseUrl>([] { return std::make_shared<ServiceQuorelBaseUrl>(); });
    registry.registerLazySingleton<ServiceQuorelDesign>(
        [] { return std::make_shared<ServiceQuorelDesign>(ServiceQuorelDesign::registryLinks()); });
    registry.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    registry.registerLazySingleton<BaseCacheManager>(
        [] { return std::make_shared<BaseCacheManager>(BaseCacheManager::defaultDirectory()); });
    registry.registerLazySingleton<ServiceDishImages>([] {
        return std::make_shared<ServiceDishImages>(std::make_shared<SharedImageFileCache>(di::get<BaseCacheManager>()),
                                                   di::get<ServiceQuorelDesign>());
    });
}

// The services the views read, registered as start-up does: design and build configuration,
// display scale, event bus, context holder, navigator, progress overlay, message bar, and the
// alert presenter that shows alert dialogs. Call inside a TestEnvironment (a benchmark sets
// GUEST_SCREEN_DATA_DIR to a folder of its run instead).
inline void registerViewServices()
{
    auto &registry = ServiceRegistry::instance();
    registry.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    registerPageServices();
    registry.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ToolsNavigator>([] { return std::make_shared<ToolsNavigator>(); });
    registry.registerLazySingleton<ToolsProgressIndicator>([] { return std::make_shared<ToolsProgressIndicator>(); });
    registry.registerLazySingleton<ProgressPresenter>([] { return di::get<ToolsProgressIndicator>(); });
    registry.registerLazySingleton<FlushbarOverlay>([] { return std::make_shared<FlushbarOverlay>(); });
    registry.registerLazySingleton<FlushbarPresenter>([] { return di::get<FlushbarOverlay>(); });
    registry.registerLazySingleton<ToolsFlushbar>([] { return std::make_shared<ToolsFlushbar>(); });
    registry.registerLazySingleton<AlertPresenter>([] { return std::make_shared<WidgetAlertPresenter>(); });
}

// The shipped build configuration with its preset and colour theme replaced, applied as if read
// at start-up. An empty theme leaves the configured one.
inline void applyShippedDesign(const QString &preset, const QString &theme = QString())
{
    const Json document = JsonText::parse(*AppAssets::read(QStringLiteral("assets/build_config.json")));
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(PreviewLooks::withLook(document, preset, theme)));
}

// A design made only of these keys (over the built-in default design).
inline void applyDesign(const Json &design)
{
    Json document = Json::object();
    document["general_config"]["config"] = design;
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
}

// A context fixture of tests/data/views, read as the POS plugin sends it.
inline AppContext contextFixture(const QString &name)
{
    return AppContext::fromJson(JsonText::parse(readTestData(QStringLiteral("views/") + name)));
}

// Stores the context `json` as the link would.
inline void storeContextJson(const char *json)
{
    di::get<ServiceAppContext>()->setContext(AppContext::fromJson(JsonText::parse(QByteArray(json))));
}

// A colour of the active design by its key.
inline QColor designColor(const char *name)
{
    return di::get<ServiceQuorelDesign>()->color(QString::fromLatin1(name));
}

// A display context from its JSON text, and storing one as the link does.
inline AppContext contextFromJson(const QByteArray &json)
{
    return AppContext::fromJson(JsonText::parse(json));
}

inline void storeContext(const AppContext &context)
{
    di::get<ServiceAppContext>()->setContext(context);
}

inline void storeContext(const char *json)
{
    storeContext(contextFromJson(QByteArray(json)));
}
