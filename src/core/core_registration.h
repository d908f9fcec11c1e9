#pragma once

#include <QCoro/QCoroTask>

class ServiceRegistry;

// What the app core reaches outside the process through besides the endpoints, which the
// settings (Config, registered by the host before) name, and the broker, which the terminal
// backend hands out.
struct CoreEdges {
    // Ships the log to the remote log store: the program's logger gets the log sender's output.
    // A test keeps its own logger.
    bool shipLogs = false;
    // False registers no remote log sender at all (the previews ship nothing, and nothing starts
    // a sender).
    bool logSender = true;
    // The home screen's link check finds the link up and reaches nothing (the previews' link and
    // the views' tests).
    bool offlineLink = false;
};

// Registers the app core over the support library and the white-label core: the remote log
// sender, the Sentry client, the package information (one instance), the assets, the dish
// images (their fetch bound stored), the login, launch payload, context, device and terminal link
// services, the health pages, the REST clients and the decimal mapper. Lazy: each is built at its
// first lookup.
QCoro::Task<> registerCore(ServiceRegistry &registry, CoreEdges edges);
