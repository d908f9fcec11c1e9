/*
 * Connects the views to the app core through one ViewServices, whose service entries are functions
 * that look a service up in the registry when called. servicesOf fills that struct without
 * resolving anything; registerViews then registers it and adds lazy factories for the QML
 * singletons, all built from the same struct. The entries hold the registry by reference, so it
 * has to outlive every copy of them. A service need only be registered by the time a view asks for
 * it.
 */
#include "views/view_registration.h"

#include "core/api/payloads_rest_client.h"
#include "core/app_shutdown.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_app_context.h"
#include "core/services/service_assets.h"
#include "core/services/service_auth.h"
#include "core/services/service_dish_images.h"
#include "core/services/service_link_bring_up.h"
#include "core/services/service_log_sender.h"
#include "core/services/service_payloads.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "views/singletons/dialog_styles.h"
#include "views/singletons/prices_qml.h"
#include "views/singletons/texts_qml.h"
#include "views/view_services.h"
#include "views/singletons/views_qml.h"
#include "views/singletons/widget_styles.h"
#include "configs/config.h"
#include "support/tools/tools_clipboard.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/tools_figma.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/limited_file_output.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/alert_presenter.h"
#include "support/ui/progress_presenter.h"
#include "support/ui/service_display_scale.h"

namespace {

// The instance of T in `registry` when called.
template <class T>
ViewService<T> registered(ServiceRegistry &registry)
{
    // Captures the registry and not the instance: a lookup here would build lazy services during
    // wiring, and would pin an instance that a test may replace later.
    return [&registry] { return registry.get<T>(); };
}

ViewServices servicesOf(ServiceRegistry &registry, ViewEdges edges)
{
    ViewServices services;
    services.design = registered<ServiceQuorelDesign>(registry);
    services.scale = registered<ServiceDisplayScale>(registry);
    services.context = registered<ServiceAppContext>(registry);
    services.navigator = registered<ToolsNavigator>(registry);
    services.config = registered<Config>(registry);
    services.assets = registered<ServiceAssets>(registry);
    services.dishImages = registered<ServiceDishImages>(registry);
    services.alerts = registered<AlertPresenter>(registry);
    services.messages = registered<ToolsFlushbar>(registry);
    services.clipboard = registered<ToolsClipboard>(registry);
    services.progress = registered<ProgressPresenter>(registry);
    services.storage = registered<ToolsStorage>(registry);
    services.events = registered<ToolsEventBus>(registry);
    services.debug = registered<ServiceQuorelDebug>(registry);
    services.buildConfig = registered<ServiceQuorelBuildConfig>(registry);
    services.figma = registered<ToolsFigma>(registry);
    services.payloads = registered<ServicePayloads>(registry);
    services.terminals = registered<ServiceTerminals>(registry);
    services.auth = registered<ServiceAuth>(registry);
    services.reconnect = registered<ServiceReconnectManager>(registry);
    services.linkBringUp = registered<ServiceLinkBringUp>(registry);
    services.payloadsClient = registered<PayloadsRestClient>(registry);
    // Log shipping and the log outputs are switched on and off: what is registered when asked.
    services.startLogShipping = [&registry] {
        // Without a registered sender the call does nothing, so callers need no check of their
        // own.
        if (registry.isRegistered<ServiceLogSender>()) {
            registry.get<ServiceLogSender>()->init();
        }
    };
    services.ringLines = [&registry] {
        QStringList ring;
        // An absent console output gives an empty list, the same as a ring with no lines in it.
        if (registry.isRegistered<LimitedConsoleOutput>()) {
            for (const auto &event : registry.get<LimitedConsoleOutput>()->getCash()) {
                ring.append(event.joined());
            }
        }
        return ring;
    };
    // The return type is spelled out because the two returns differ in type. nullopt means that no
    // file output is registered, which a caller can tell from an empty list of lines.
    services.fileLines = [&registry]() -> std::optional<QStringList> {
        if (registry.isRegistered<LimitedFileOutput>()) {
            return registry.get<LimitedFileOutput>()->readLines();
        }
        return std::nullopt;
    };
    // A function given by the caller replaces the default entirely, so AppShutdown::request is
    // then not reached unless that function calls it. The entry is set either way and can be
    // called without a check for empty.
    services.closeApplication = edges.closeApplication ? std::move(edges.closeApplication)
                                                       : [](const QString &reason) { AppShutdown::request(reason); };
    return services;
}

} // namespace

std::shared_ptr<ViewServices> registerViews(ServiceRegistry &registry, ViewEdges edges)
{
    // Shared, since the registry, the five factories below and the caller all hold this same
    // object.
    auto services = std::make_shared<ViewServices>(servicesOf(registry, std::move(edges)));
    registry.registerSingleton<ViewServices>(services);
    // Each factory captures the pointer by value, which keeps the struct alive until the factory
    // runs, however late the first lookup comes. A capture by reference would dangle once this
    // function returns.
    registry.registerLazySingleton<ViewsQml>([services] { return std::make_shared<ViewsQml>(*services); });
    registry.registerLazySingleton<WidgetStyles>([services] { return std::make_shared<WidgetStyles>(*services); });
    registry.registerLazySingleton<DialogStyles>([services] { return std::make_shared<DialogStyles>(*services); });
    registry.registerLazySingleton<TextsQml>([services] { return std::make_shared<TextsQml>(*services); });
    registry.registerLazySingleton<PricesQml>([services] { return std::make_shared<PricesQml>(*services); });
    return services;
}
