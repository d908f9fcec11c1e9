#include "support/app/support_di.h"

#include "support/app/app_paths.h"
#include "support/di/current.h"
#include "support/images/base_cache_manager.h"
#include "support/ui/service_display_scale.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/tools_figma.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger.h"
#include "support/reporting/logging_error_reporter.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/keychain_secret_store.h"
#include "support/storage/tools_storage.h"
#include "support/tools/platform_tools.h"
#include "support/tools/tools_clipboard.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_mapper.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/time/timer.h"
#include "support/ui/flushbar_overlay.h"
#include "support/ui/flushbar_presenter.h"
#include "support/ui/logging_alert_presenter.h"
#include "support/utils/utils_timer.h"
#include "support/wrappers/wrapper_package_info.h"

#include <chrono>

namespace {

// The outputs handed to registerLogger beyond the console ring and the file, kept so that a
// rebuild of the logger does not drop them.
support_di::LogOutputs &keptAdditionalOutputs()
{
    static support_di::LogOutputs outputs;
    return outputs;
}

bool keychainWanted()
{
    // GUEST_SCREEN_KEYCHAIN=off keeps secrets in the key-value store (machines without a
    // keychain service answer that by themselves, after a short probe).
    return qEnvironmentVariable("GUEST_SCREEN_KEYCHAIN") != QLatin1String("off");
}

} // namespace

namespace support_di {

SupportEdges SupportEdges::program()
{
    SupportEdges edges;
    edges.keychain = []() -> std::shared_ptr<SecretStore> {
        if (keychainWanted()) {
            return std::make_shared<KeychainSecretStore>();
        }
        return {};
    };
    return edges;
}

void registerPresenters(ServiceRegistry &registry, const SupportEdges &edges)
{
    if (edges.messages) {
        registry.registerLazySingleton<FlushbarPresenter>(edges.messages);
    } else {
        registry.registerLazySingleton<FlushbarPresenter>([] { return di::get<FlushbarOverlay>(); });
    }
    // Alerts are dialogs of the application, which hands them in as an edge in place of this
    // logging one; likewise for the error reporter.
    if (edges.alerts) {
        registry.registerLazySingleton<AlertPresenter>(edges.alerts);
    } else {
        registry.registerLazySingleton<AlertPresenter>([] { return std::make_shared<LoggingAlertPresenter>(); });
    }
    if (edges.errors) {
        registry.registerLazySingleton<ErrorReporter>(edges.errors);
    } else {
        registry.registerLazySingleton<ErrorReporter>([] { return std::make_shared<LoggingErrorReporter>(); });
    }
    if (edges.progress) {
        registry.registerLazySingleton<ProgressPresenter>(edges.progress);
    } else {
        registry.registerLazySingleton<ProgressPresenter>([] { return di::get<ToolsProgressIndicator>(); });
    }
}

// The registered T, or none.
template <class T>
void installRegistered()
{
    Current<T>::install([]() -> std::shared_ptr<T> { return di::isRegistered<T>() ? di::get<T>() : nullptr; });
}

void installCurrents()
{
    installRegistered<Logger>();
    installRegistered<LimitedFileOutput>();
    installRegistered<ErrorReporter>();
    installRegistered<SlowRequestSimulation>();
}

QCoro::Task<> registerSupport(ServiceRegistry &registry, SupportEdges edges)
{
    installCurrents();
    registry.registerLazySingleton<ToolsDelay>([] { return std::make_shared<ToolsDelay>(); });
    registry.registerLazySingleton<ToolsStorage>([keychain = edges.keychain] {
        return std::make_shared<ToolsStorage>(QString(), keychain ? keychain() : std::shared_ptr<SecretStore>());
    });
    // The message bar asks for the presenter at each message: a world may replace it.
    registry.registerLazySingleton<ToolsFlushbar>([] {
        return std::make_shared<ToolsFlushbar>([] { return di::get<FlushbarPresenter>(); }, Qt::AlignCenter,
                                               std::chrono::seconds(7));
    });
    registry.registerLazySingleton<ToolsClipboard>([] { return std::make_shared<ToolsClipboard>(di::get<ToolsFlushbar>()); });
    // The message bar shows its notifications on the root view's overlay.
    registry.registerLazySingleton<FlushbarOverlay>([] { return std::make_shared<FlushbarOverlay>(); });
    registry.registerLazySingleton<ToolsNavigator>([] { return std::make_shared<ToolsNavigator>(); });
    registerPresenters(registry, edges);
    // Off at start whatever the debug screen stored.
    registry.registerLazySingleton<SlowRequestSimulation>([] { return std::make_shared<SlowRequestSimulation>(); });
    registry.registerLazySingleton<ToolsDate>([] { return std::make_shared<ToolsDate>(); });
    registry.registerLazySingleton<ToolsDevice>([] { return std::make_shared<ToolsDevice>(); });
    registry.registerLazySingleton<ToolsMapper>([] { return std::make_shared<ToolsMapper>(); });
    registry.registerLazySingleton<ToolsFigma>(
        [] { return std::make_shared<ToolsFigma>(di::get<ToolsStorage>(), di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    registry.registerLazySingleton<ToolsVersionChecker>([] { return std::make_shared<ToolsVersionChecker>(); });
    registry.registerLazySingleton<ToolsProgressIndicator>([] { return std::make_shared<ToolsProgressIndicator>(); });
    registry.registerFactory<WrapperPlatform>([] { return std::make_shared<WrapperPlatform>(); });
    registry.registerFactory<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    registry.registerFactoryParam<UtilsTimer, Clock::Duration, UtilsTimer::Callback>(
        [](Clock::Duration period, UtilsTimer::Callback callback) {
            auto timer = std::make_shared<UtilsTimer>(period, std::move(callback));
            timer->start();
            return timer;
        });
    // The display scale and the one disk cache of the program's network images (in the data
    // folder).
    registry.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    registry.registerLazySingleton<BaseCacheManager>(
        [] { return std::make_shared<BaseCacheManager>(BaseCacheManager::defaultDirectory()); });
    if (edges.logger) {
        co_await registerLogger(false);
    }
}

QCoro::Task<> registerLogger(bool writeToFile, FileOutputLimits limits, LogOutputs additionalListLogOutput)
{
    auto &registry = ServiceRegistry::instance();
    if (registry.isRegistered<Logger>()) {
        registry.unregister<Logger>();
    }
    registry.registerLazySingleton<LimitedConsoleOutput>([] { return std::make_shared<LimitedConsoleOutput>(); });
    LogOutputs outputs{registry.get<LimitedConsoleOutput>()};
    if (writeToFile) {
        registry.registerLazySingleton<LimitedFileOutput>([limits] {
            return std::make_shared<LimitedFileOutput>(AppPaths::logDir(), limits.maxLineLength, limits.maxRows,
                                                       limits.trimFraction);
        });
        outputs.push_back(registry.get<LimitedFileOutput>());
    }
    keptAdditionalOutputs() = additionalListLogOutput;
    outputs.insert(outputs.end(), additionalListLogOutput.begin(), additionalListLogOutput.end());
    registry.registerLazySingleton<Logger>([outputs] {
        return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, outputs);
    });
    co_return;
}

QCoro::Task<> updateLogger(bool writeToFile)
{
    auto &registry = ServiceRegistry::instance();
    if (registry.isRegistered<LimitedFileOutput>() == writeToFile) {
        co_return;
    }
    QStringList cached;
    if (registry.isRegistered<LimitedConsoleOutput>()) {
        for (const auto &event : registry.get<LimitedConsoleOutput>()->getCash()) {
            cached.append(event.joined());
        }
    }
    if (registry.isRegistered<LimitedFileOutput>()) {
        registry.unregister<LimitedFileOutput>();
    }
    registry.unregister<LimitedConsoleOutput>();
    // The additional outputs (remote log shipping) stay attached to the rebuilt logger.
    co_await registerLogger(writeToFile, {}, keptAdditionalOutputs());
    // The ring's lines go again to the new ring and file only: the additional outputs had them
    // already, and a replay through the log shipping would send them twice and push lines not
    // yet sent out of its bounded queue.
    LogOutputs replayOutputs{registry.get<LimitedConsoleOutput>()};
    if (writeToFile) {
        replayOutputs.push_back(registry.get<LimitedFileOutput>());
    }
    // Nor to standard error, which had each of them once already (the journal would hold them
    // twice).
    Logger replay(LogFilterAll{}, SupportPrinter{}, replayOutputs, false);
    for (qsizetype i = 0; i < cached.size(); ++i) {
        if (i > 0) {
            co_await delay(std::chrono::milliseconds(10));
        }
        replay.log(LogLevel::Info, cached[i]);
    }
}

LogOutputs additionalOutputs()
{
    return keptAdditionalOutputs();
}

} // namespace support_di
