#include "core/di.h"

#include "core/core_registration.h"
#include "core/dialogs/widget_alert_presenter.h"
#include "quorel/registration/white_label_registration.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "quorel/translate/translate.h"
#include "core/services/health/health_endpoint.h"
#include "core/services/service_app_context.h"
#include "core/services/service_assets.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_device.h"
#include "core/services/service_log_sender.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/tools_figma.h"
#include "support/images/base_cache_manager.h"
#include "support/reporting/sentry_error_reporter.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/ui/service_display_scale.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {

// The registered T, looked up when asked for.
template <class T>
ProgramServices::Source<T> registered()
{
    return [] { return di::get<T>(); };
}

// The registered T, or nothing when it is not registered.
template <class T>
ProgramServices::Source<T> registeredOrNone()
{
    return [] { return di::isRegistered<T>() ? di::get<T>() : std::shared_ptr<T>(); };
}

} // namespace

namespace di {

QCoro::Task<> setupDI(ViewsRegistration registerViews, Wiring wiring)
{
    auto &registry = ServiceRegistry::instance();
    const bool previews = wiring == Wiring::previews;
    // The program's edges: the keychain, alerts as the application's alert dialogs, the Sentry
    // client as the error reporter, the log file switch that rebuilds the logger, and the log
    // shipped to the remote log store (not from the previews, which reach nothing outside).
    auto support = support_di::SupportEdges::program();
    support.alerts = [] {
        return std::make_shared<WidgetAlertPresenter>(
            DialogCollaborators{di::get<ToolsNavigator>(), di::get<ToolsEventBus>(), di::get<ServiceAppContext>()});
    };
    support.errors = [] { return std::static_pointer_cast<ErrorReporter>(di::get<SentryErrorReporter>()); };
    co_await support_di::registerSupport(registry, std::move(support));
    registerWhiteLabel(registry, WhiteLabelEdges{&support_di::updateLogger});
    co_await registerCore(registry, CoreEdges{.shipLogs = !previews, .logSender = !previews, .offlineLink = previews});
    registerViews(registry);
}

ProgramServices programServices()
{
    ProgramServices services;
    services.packageInfo = registered<WrapperPackageInfo>();
    services.storage = registered<ToolsStorage>();
    services.navigator = registered<ToolsNavigator>();
    services.device = registered<ToolsDevice>();
    services.progress = registered<ToolsProgressIndicator>();
    services.figma = registered<ToolsFigma>();
    services.events = registered<ToolsEventBus>();
    services.imageCache = registered<BaseCacheManager>();
    services.displayScale = registered<ServiceDisplayScale>();
    services.translate = registered<Translate>();
    services.buildConfig = registered<ServiceQuorelBuildConfig>();
    services.design = registered<ServiceQuorelDesign>();
    services.debug = registered<ServiceQuorelDebug>();
    services.assets = registered<ServiceAssets>();
    services.auth = registered<ServiceAuth>();
    services.deviceName = registered<ServiceDevice>();
    services.payloads = registered<ServicePayloads>();
    services.terminals = registered<ServiceTerminals>();
    services.context = registered<ServiceAppContext>();
    services.connectionHealth = registered<ServiceConnectionHealth>();
    services.healthEndpoint = registered<HealthEndpoint>();
    services.sentry = registered<SentryErrorReporter>();
    services.errorReporter = registered<ErrorReporter>();
    services.logSender = registeredOrNone<ServiceLogSender>();
    return services;
}

} // namespace di
