#include "app/di.h"

#include "app/core_registration.h"
#include "app/dialogs/widget_alert_presenter.h"
#include "app/libs/quorel_core/registration/white_label_registration.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/reporting/sentry_error_reporter.h"

namespace di {

QCoro::Task<> setupDI(ViewsRegistration registerViews)
{
    auto &registry = ServiceRegistry::instance();
    // The program's edges: the keychain, alerts as the application's alert dialogs, the Sentry
    // client as the error reporter, the log file switch that rebuilds the logger, and the log
    // shipped to the remote log store.
    auto support = support_di::SupportEdges::program();
    support.alerts = [] { return std::make_shared<WidgetAlertPresenter>(); };
    support.errors = [] { return std::static_pointer_cast<ErrorReporter>(di::get<SentryErrorReporter>()); };
    co_await support_di::registerSupport(registry, std::move(support));
    registerWhiteLabel(registry, WhiteLabelEdges{&support_di::updateLogger});
    co_await registerCore(registry, CoreEdges{.shipLogs = true});
    registerViews(registry);
}

} // namespace di
