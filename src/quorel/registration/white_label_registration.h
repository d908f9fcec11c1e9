#pragma once

#include "quorel/services/service_quorel_build_config.h"

#include <QCoro/QCoroTask>

#include <functional>

class ServiceRegistry;

// What the white-label core reaches outside the process through.
struct WhiteLabelEdges {
    // Switches the log file on or off (the debug screen's switch). The program's rebuilds the
    // logger (support_di::updateLogger); a test's does nothing.
    std::function<QCoro::Task<>(bool)> logFileSwitch = [](bool) -> QCoro::Task<> { co_return; };
};

// Registers the white-label core: the translation table and its reader, the build
// configuration, the design (over the stored standard-design switch), the debug service (locked
// until start-up sets the debug switch) and the base URLs. Lazy: each is built at its first
// lookup, from the support library's services.
void registerWhiteLabel(ServiceRegistry &registry, WhiteLabelEdges edges);

// Where the helpers called from anywhere (the texts, the capitals, the rich text) find the
// design, the build configuration and the translation table (`Current<T>`): the registry's,
// asked at each call, none while the registry has none. Part of registerWhiteLabel; the tests'
// environment installs them as well.
void installWhiteLabelCurrents();

// The build configuration's design rebuild in the registry's wiring: the registered design
// follows the stored configuration (for a world that builds its own build configuration service).
ServiceQuorelBuildConfig::DesignRebuild registeredDesignRebuild();
