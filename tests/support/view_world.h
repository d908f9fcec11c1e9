#pragma once

#include "views/view_services.h"
#include "core/dialogs/widget_alert_presenter.h"
#include "quorel/models/build_config.h"
#include "quorel/services/service_quorel_base_url.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "core/models/app_context/app_context.h"
#include "previews/preview_looks.h"
#include "core/services/dish_images/shared_image_file_cache.h"
#include "core/services/service_app_context.h"
#include "core/services/service_assets.h"
#include "core/services/service_dish_images.h"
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
#include "program_wiring.h"
#include "test_support.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <functional>
#include <memory>

// What a page reads besides the link, wired as the program wires it (registerProgramWiring):
// design, build configuration, localization, display scale, dish images (their disk cache in the
// test's data directory), the list of shipped assets (none loaded), the debug service (off; its
// log file switch does nothing), the design overlay tool (no token), the event bus and the
// settings store in the data directory; and the default settings unless the test brought its
// own. The home screen's link check finds the link up without reaching out (as in the previews).
// Over the link's world (which is wired so already, its link real) it adds nothing.
inline void registerPageServices()
{
    if (!di::isRegistered<Config>()) {
        ServiceRegistry::instance().registerLazySingleton<Config>([] { return std::make_shared<ConfigProduct>(); });
    }
    if (!programWiringRegistered()) {
        TestEdges offline;
        offline.offlineLink = true;
        registerProgramWiring(offline);
    }
}

// The services the views read, wired as the program wires them, with the program's presenters:
// the alert presenter that shows alert dialogs, the message bar's overlay and the progress
// overlay (over the link's world, in place of its recorders; its error reporter stays). Call inside a TestEnvironment (a benchmark sets GUEST_SCREEN_DATA_DIR to a folder of
// its run instead).
inline void registerViewServices()
{
    if (!di::isRegistered<Config>()) {
        ServiceRegistry::instance().registerLazySingleton<Config>([] { return std::make_shared<ConfigProduct>(); });
    }
    TestEdges scene;
    scene.offlineLink = true;
    scene.alerts = [] { return std::make_shared<WidgetAlertPresenter>(viewServices().dialogs()); };
    if (programWiringRegistered()) {
        replacePresenters(scene);
    } else {
        registerProgramWiring(scene);
    }
}

// The columns "preset" and "theme" of a `_data()` table, with a row "preset-theme" for each of
// the three presets in the light and the dark theme.
inline void addEveryLookRows()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("theme");
    for (const char *preset : {"basic", "classic", "modern"}) {
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("%s-%s", preset, theme) << QString::fromLatin1(preset) << QString::fromLatin1(theme);
        }
    }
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
