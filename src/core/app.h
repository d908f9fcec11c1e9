#pragma once

#include "core/di.h"
#include "core/launch_options.h"
#include "core/models/payload/payload_data.h"
#include "core/program_services.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class AppView;
class Config;

// Start-up of the guest screen: registry, services in their fixed order, the launch payload,
// and the application view.
class App {
public:
    // The whole start-up; completes when the view is shown (false when it could not be).
    // `views` registers the views (di::setupDI).
    static QCoro::Task<bool> start(std::shared_ptr<Config> config, LaunchOptions options, di::ViewsRegistration views);

    // Registry and services, in order; the services start-up goes on with.
    static QCoro::Task<ProgramServices> init(std::shared_ptr<Config> config, di::ViewsRegistration views);

    // The connection payload in the launch arguments (own "--" options already taken out),
    // or nothing.
    static std::optional<PayloadData> tryParsePayloadData(const QStringList &args);

    // Builds and shows the root view.
    static AppView *instanceApp(const ProgramServices &services, const LaunchOptions &options);
    static AppView *view();
    // Deletes the root view and its QML engine (once the event loop has ended).
    static void releaseView();

    // The view shown behind and around a blocking request: a veil in the design's colour with
    // the busy indicator in its centre.
    static QUrl buildProgressDialog();

    // The payload read from the launch arguments, if any.
    static std::optional<PayloadData> startPayloadData;
};
