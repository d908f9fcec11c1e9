#pragma once

#include <QString>

#include <functional>
#include <memory>

class ServiceRegistry;
struct ViewServices;

// What the views reach outside the process through.
struct ViewEdges {
    // Ends the program, naming why (the debug screen's "use the built-in configuration"). Left
    // empty: the program's shutdown (AppShutdown::request).
    std::function<void(const QString &reason)> closeApplication;
};

// Registers what the views hold, over the app core: the views' services (`ViewServices`, each
// the instance of the registry it is registered in), and the instances of the QML singletons
// "Views" (which hands the services to what QML makes), "WidgetStyles", "DialogStyles", "Texts"
// and "Prices". Lazy: each is built at its
// first lookup. The program (di::setupDI), the previews and the tests' worlds call it after
// registerCore. Gives the views' services it registered, for a host that opens views itself
// (the previews).
std::shared_ptr<ViewServices> registerViews(ServiceRegistry &registry, ViewEdges edges);
