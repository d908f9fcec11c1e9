#pragma once

#include <functional>
#include <memory>

class BaseCacheManager;
class ErrorReporter;
class HealthEndpoint;
class LimitedFileOutput;
class SentryErrorReporter;
class ServiceAppContext;
class ServiceAssets;
class ServiceAuth;
class ServiceConnectionHealth;
class ServiceDevice;
class ServiceDisplayScale;
class ServiceLogSender;
class ServicePayloads;
class ServiceQuorelBuildConfig;
class ServiceQuorelDebug;
class ServiceQuorelDesign;
class ServiceTerminals;
class ToolsDevice;
class ToolsEventBus;
class ToolsFigma;
class ToolsNavigator;
class ToolsProgressIndicator;
class ToolsStorage;
class Translate;
class WrapperPackageInfo;

// The services that start-up, the window, the shutdown and the previews drive, handed over by
// the program's wiring (di::programServices()). Each is looked up when first asked for, so that
// the lazy singletons come into being in the order start-up asks for them. Those that may be
// missing (`logSender` in the previews) give nothing.
struct ProgramServices {
    template <class T>
    using Source = std::function<std::shared_ptr<T>()>;

    Source<WrapperPackageInfo> packageInfo;
    Source<ToolsStorage> storage;
    Source<ToolsNavigator> navigator;
    Source<ToolsDevice> device;
    Source<ToolsProgressIndicator> progress;
    Source<ToolsFigma> figma;
    Source<ToolsEventBus> events;
    Source<BaseCacheManager> imageCache;
    Source<ServiceDisplayScale> displayScale;
    Source<Translate> translate;
    Source<ServiceQuorelBuildConfig> buildConfig;
    Source<ServiceQuorelDesign> design;
    Source<ServiceQuorelDebug> debug;
    Source<ServiceAssets> assets;
    Source<ServiceAuth> auth;
    Source<ServiceDevice> deviceName;
    Source<ServicePayloads> payloads;
    Source<ServiceTerminals> terminals;
    Source<ServiceAppContext> context;
    Source<ServiceConnectionHealth> connectionHealth;
    Source<HealthEndpoint> healthEndpoint;
    Source<SentryErrorReporter> sentry;
    Source<ErrorReporter> errorReporter;
    Source<ServiceLogSender> logSender;
};
