#pragma once

#include <functional>
#include <memory>

class AlertPresenter;
class ErrorReporter;
class FlushbarPresenter;
class ProgressPresenter;
class ServiceRegistry;
struct ViewServices;

// The edges a test world replaces. An empty presenter or reporter keeps the program's own
// (alerts and reports to the log, the message bar's overlay, the progress overlay).
struct TestEdges {
    std::function<std::shared_ptr<AlertPresenter>()> alerts;
    std::function<std::shared_ptr<FlushbarPresenter>()> messages;
    std::function<std::shared_ptr<ProgressPresenter>()> progress;
    std::function<std::shared_ptr<ErrorReporter>()> errors;
    // The home screen's link check finds the link up and reaches nothing (the previews' link).
    bool offlineLink = false;
};

// The program's wiring for a test: the registration of every layer that start-up calls (support,
// white-label core, app core, views), with the test's edges: no keychain, the logger of the TestEnvironment (its recorder), a log file switch
// that does nothing, no log shipping, and the presenters of `edges`. The settings store in the
// data folder is opened. Register the settings (Config, which names the endpoints) before the
// first lookup of a service that reads them. Call inside a TestEnvironment (a benchmark sets
// GUEST_SCREEN_DATA_DIR to a folder of its run instead).
void registerProgramWiring(TestEdges edges = {});

// Replaces the presenters of the registered wiring with those of `edges`; without a reporter in
// `edges` the registered one stays.
void replacePresenters(TestEdges edges);
// (Its `offlineLink` is not asked: the link stays as registered.)

// The views' services of the registered wiring, which a test hands to the view models it makes.
const ViewServices &viewServices();

// The views' registration as the program passes it to App::start and di::setupDI.
void registerProgramViews(ServiceRegistry &registry);

// Whether the program's wiring is registered already (a world built on another).
bool programWiringRegistered();
