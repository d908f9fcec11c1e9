#pragma once

#include "core/dialogs/dialog_collaborators.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class Config;
class PayloadsRestClient;
class ProgressPresenter;
class ServiceAppContext;
class ServiceAssets;
class ServiceAuth;
class ServiceDishImages;
class ServiceDisplayScale;
class ServiceLinkBringUp;
class ServicePayloads;
class ServiceQuorelBuildConfig;
class ServiceQuorelDebug;
class ServiceQuorelDesign;
class ServiceReconnectManager;
class ServiceTerminals;
class ToolsClipboard;
class ToolsEventBus;
class ToolsFigma;
class ToolsFlushbar;
class ToolsNavigator;
class ToolsStorage;

// A service the views use: called, it gives the instance of the program's wiring. A view model
// calls it where it uses the service, so that a view builds only what it uses when it uses it
// (the link's services are built by the link's start, not by the first view that names them),
// and a service a test replaces is the one the next call gives.
template <class T>
using ViewService = std::function<std::shared_ptr<T>()>;

// What the view models are given: every service the views use, filled in by `registerViews`
// (views/view_registration.h) from the program's wiring. A view model that QML makes gets it in
// `attach()`, which QmlViewModel calls from `classBegin()` with its engine's services; one made in
// C++ takes it as its first constructor argument. The routes' states (dialogs, pages) are opened
// with it.
struct ViewServices {
    // What every screen draws with.
    ViewService<ServiceQuorelDesign> design;
    ViewService<ServiceDisplayScale> scale;
    ViewService<ServiceAppContext> context;
    ViewService<ToolsNavigator> navigator;
    ViewService<Config> config;
    ViewService<ServiceAssets> assets;
    ViewService<ServiceDishImages> dishImages;
    // The presenters: alerts, the message bar, the progress overlay.
    ViewService<AlertPresenter> alerts;
    ViewService<ToolsFlushbar> messages;
    // The clipboard, and the share of a text as a file.
    ViewService<ToolsClipboard> clipboard;
    ViewService<ProgressPresenter> progress;
    // The stored settings, the event bus, the debug switches and the design overlay tool.
    ViewService<ToolsStorage> storage;
    ViewService<ToolsEventBus> events;
    ViewService<ServiceQuorelDebug> debug;
    ViewService<ServiceQuorelBuildConfig> buildConfig;
    ViewService<ToolsFigma> figma;
    // The terminal link.
    ViewService<ServicePayloads> payloads;
    ViewService<ServiceTerminals> terminals;
    ViewService<ServiceAuth> auth;
    ViewService<ServiceReconnectManager> reconnect;
    ViewService<ServiceLinkBringUp> linkBringUp;
    ViewService<PayloadsRestClient> payloadsClient;
    // Starts remote log shipping where the program ships its log (a second start does nothing).
    std::function<void()> startLogShipping;
    // The lines the log screen shows: the in-memory ring's, and the log file's when it is on.
    std::function<QStringList()> ringLines;
    std::function<std::optional<QStringList>()> fileLines;
    // Ends the program (the debug screen's "use the built-in configuration"), naming why.
    std::function<void(const QString &reason)> closeApplication;

    // What the alerts and dialogs the views open are shown with.
    DialogCollaborators dialogs() const { return DialogCollaborators{navigator(), events(), context()}; }
};
