/*
 * Registers the program's layers in the service registry for a test, in the order support,
 * white-label, core, views, and then opens the settings store. The test's edges are turned into
 * support edges on the way, and a later swap of presenters uses the same conversion. Since the
 * views register last, the presence of their services tells whether the wiring has run.
 */
#include "program_wiring.h"

#include "core/core_registration.h"
#include "quorel/registration/white_label_registration.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/reporting/error_reporter.h"
#include "support/storage/tools_storage.h"
#include "views/view_registration.h"
#include "views/view_services.h"

#include <QCoro/QCoroTask>

namespace {

support_di::SupportEdges supportEdges(TestEdges edges)
{
    support_di::SupportEdges support;
    support.alerts = std::move(edges.alerts);
    support.messages = std::move(edges.messages);
    support.progress = std::move(edges.progress);
    support.errors = std::move(edges.errors);
    support.logger = false;
    return support;
}

} // namespace

void registerProgramWiring(TestEdges edges)
{
    auto &registry = ServiceRegistry::instance();
    // Read before the move below gives `edges` away; the core layer takes this flag, not support.
    const bool offlineLink = edges.offlineLink;
    auto support = supportEdges(std::move(edges));
    QCoro::waitFor(support_di::registerSupport(registry, std::move(support)));
    registerWhiteLabel(registry, WhiteLabelEdges{});
    QCoro::waitFor(registerCore(registry, CoreEdges{.offlineLink = offlineLink}));
    registerViews(registry, ViewEdges{});
    QCoro::waitFor(registry.get<ToolsStorage>()->init());
}

void replacePresenters(TestEdges edges)
{
    // The capture looks the registered reporter up now, before the presenters are registered anew,
    // and hands out that same object afterwards.
    if (!edges.errors) {
        edges.errors = [reporter = di::get<ErrorReporter>()] { return reporter; };
    }
    support_di::registerPresenters(ServiceRegistry::instance(), supportEdges(std::move(edges)));
}

bool programWiringRegistered()
{
    // The last registration: the views'.
    return di::isRegistered<ViewServices>();
}

const ViewServices &viewServices()
{
    return *di::get<ViewServices>();
}

void registerProgramViews(ServiceRegistry &registry)
{
    registerViews(registry, ViewEdges{});
}
