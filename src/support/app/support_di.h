#pragma once

#include "support/logger/log_output.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class AlertPresenter;
class ErrorReporter;
class FlushbarPresenter;
class ProgressPresenter;
class SecretStore;
class ServiceRegistry;

// The support library's registrations.
namespace support_di {

using LogOutputs = std::vector<std::shared_ptr<LogOutput>>;

// What the support library's services reach outside the process through. An empty presenter or
// reporter keeps the support library's own (alerts and reports to the log, the message bar on the
// root view's overlay, the progress overlay); the program hands in its alert dialogs and its
// Sentry client, a test its recorders.
struct SupportEdges {
    // Where secrets live; none keeps them in the settings store. The program's: the keychain
    // unless GUEST_SCREEN_KEYCHAIN=off.
    std::function<std::shared_ptr<SecretStore>()> keychain;
    std::function<std::shared_ptr<AlertPresenter>()> alerts;
    std::function<std::shared_ptr<FlushbarPresenter>()> messages;
    std::function<std::shared_ptr<ProgressPresenter>()> progress;
    std::function<std::shared_ptr<ErrorReporter>()> errors;
    // False keeps the logger the host registered before (a test's recorder).
    bool logger = true;

    // The program's edges: the keychain as above, the support library's presenters.
    static SupportEdges program();
};

struct FileOutputLimits {
    int maxLineLength = 5000;
    int maxRows = 500;
    double trimFraction = 0.2;
};

// Registers the support library's tools in their fixed order, then (with `edges.logger`) the
// logger with file output off. The settings store's file and the image cache are in the data
// folder.
QCoro::Task<> registerSupport(ServiceRegistry &registry, SupportEdges edges);

// Where the helpers called from anywhere find the logger, the log file, the error reporter and
// the slow request switch (`Current<T>`, support/di/current.h): the registry's, asked at each
// call, none while the registry has none. Part of registerSupport; the tests' environment
// installs them as well.
void installCurrents();

// The presenters of alerts, messages and progress and the error reporter of `edges` (part of
// registerSupport). A world that shows a scene over a wiring with recorders replaces them again
// with this.
void registerPresenters(ServiceRegistry &registry, const SupportEdges &edges);

// (Re)builds and registers the Logger with the console ring, the file output when `writeToFile`,
// and `additionalListLogOutput`.
QCoro::Task<> registerLogger(bool writeToFile, FileOutputLimits limits = {},
                             LogOutputs additionalListLogOutput = {});

// Switches file logging. Rebuilds the logger only when the state changes, keeping the
// additional outputs, and replays the ring's lines through the new logger.
QCoro::Task<> updateLogger(bool writeToFile);

// The additional outputs of the registered logger.
LogOutputs additionalOutputs();

} // namespace support_di
