#include "core/app.h"

#include "core/app_view.h"
#include "core/di.h"
#include "quorel/fonts/fonts_loader.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/translate/translate.h"
#include "core/services/amqp/broker_tls.h"
#include "core/services/service_assets.h"
#include "core/services/health/health_endpoint.h"
#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_device.h"
#include "core/services/service_log_sender.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"
#include "core/services/settings_access.h"
#include "configs/config.h"
#include "support/app/app_paths.h"
#include "support/app/app_support.h"
#include "support/app/private_files.h"
#include "support/app/error_hooks.h"
#include "support/di/service_registry.h"
#include "support/figma/tools_figma.h"
#include "support/images/base_cache_manager.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"
#include "support/reporting/crash_handler.h"
#include "support/reporting/navigation_breadcrumbs.h"
#include "support/reporting/sentry_error_reporter.h"
#include "support/rest/insecure_http.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/wrappers/wrapper_package_info.h"

#include <utility>

std::optional<PayloadData> App::startPayloadData;

namespace {
AppView *g_view = nullptr;

// "guest-screen@<version>[.<build number>]", as reports name the running program.
QString releaseName(const WrapperPackageInfo &packageInfo)
{
    const QString version = packageInfo.isInitialized() ? packageInfo.versionLabel() : QStringLiteral(GUEST_SCREEN_VERSION);
    return QStringLiteral("guest-screen@") + version;
}

// What start-up does once the services are up: the launch payload, error reporting and log
// shipping.
void startAfterInit(const ProgramServices &services, const Config &config, const LaunchOptions &options)
{
    App::startPayloadData = App::tryParsePayloadData(options.payloadArguments);
    if (App::startPayloadData) {
        // The launch payload replaces a payload stored by an earlier run.
        RootPayload launchPayload;
        launchPayload.secondsLeft = 1;
        launchPayload.payload = *App::startPayloadData;
        services.payloads()->setData(launchPayload);
    }

    // The error reporter, with the crash reports that earlier runs left.
    SentryOptions reporting;
    reporting.dsn = config.sentryDsn();
    reporting.release = releaseName(*services.packageInfo());
    reporting.crashReportDirectory = AppPaths::dataDir();
    services.sentry()->start(reporting);

    // Remote log shipping. The home screen starts it as well when it is first shown; whichever
    // comes first starts it, the other call does nothing.
    services.logSender()->init();
}

// Outgoing HTTP is HTTPS: a setting with a plain http:// address of a host that is not a
// loopback address is refused, one error line each, and its requests fail (HttpClient); in a
// lab `allow_insecure_http=true` lets them through with a warning.
void checkAddressSchemes(const Config &config)
{
    InsecureHttp::setAllowed(config.allowInsecureHttp());
    const std::pair<const char *, QString> addresses[] = {
        {"auth_base_url", config.authBaseUrl()},     {"terminals_base_url", config.terminalsBaseUrl()},
        {"payloads_base_url", config.payloadsBaseUrl()}, {"loki_base_url", config.lokiBaseUrl()},
        {"sentry_dsn", config.sentryDsn()},          {"debug_config_url", config.debugConfigUrl()},
        {"figma_api_base_url", config.figmaApiBaseUrl()},
    };
    for (const auto &[setting, value] : addresses) {
        if (!InsecureHttp::isPlainRemote(QUrl(value.trimmed()))) {
            continue;
        }
        const QString name = QString::fromLatin1(setting);
        if (config.allowInsecureHttp()) {
            logW(QStringLiteral("%1 is a plain http:// address: allowed by allow_insecure_http=true, it travels unencrypted").arg(name));
        } else {
            logE(QStringLiteral("%1 is a plain http:// address of a host that is not loopback: refused, its feature is off "
                                "(use https://, or allow_insecure_http=true in a lab)")
                     .arg(name));
        }
    }
}

// A broker_tls that cannot be read is reported once and read as "auto".
void checkBrokerTls(const Config &config)
{
    if (!BrokerTls::parse(config.brokerTls())) {
        logE(QStringLiteral("broker_tls is none of auto, on, off: read as auto (TLS on the AMQPS port 5671)"));
    }
}

} // namespace

QCoro::Task<ProgramServices> App::init(std::shared_ptr<Config> config, di::ViewsRegistration views)
{
    AppSupport::color_flushbar_message = QColor(0x8F, 0xC0, 0x56);
    ServiceRegistry::instance().registerSingleton<Config>(config);
    // A data folder of the old layout moves to the platform's places before anything opens it.
    const QStringList moved = AppPaths::moveOldLayout();
    co_await di::setupDI(std::move(views));
    const ProgramServices services = di::programServices();
    for (const QString &line : moved) {
        logI(line);
    }
    // The fonts the application ships are available before anything is drawn.
    FontsLoader::loadShippedFonts();

    auto packageInfo = services.packageInfo();
    co_await packageInfo->init();

    ErrorHooks::install();
    // Page changes travel with later error reports.
    new NavigationBreadcrumbs(services.navigator().get(), services.errorReporter());
    // A crash writes a report that the error reporter sends at the next start.
    if (!CrashHandler::install(AppPaths::dataDir(), releaseName(*packageInfo))) {
        logE(QStringLiteral("Crash reports are off: the report file cannot be opened in the data directory"));
    }

    auto device = services.device();
    device->lockScreenLandscape();
    device->setStatusBarDark();

    // Files that an earlier run (or an earlier version) left readable to others are mended
    // before anything is read from them.
    PrivateFiles::restrictNewFiles();
    for (const QString &folder : {AppPaths::dataDir(), AppPaths::cacheDir(), AppPaths::logDir()}) {
        if (!PrivateFiles::tighten(folder)) {
            logE(QStringLiteral("Data folder [%1]: some modes could not be set to the owner only").arg(folder));
        }
    }
    // The key-value store opens.
    auto storage = services.storage();
    co_await storage->init();
    checkAddressSchemes(*config);
    checkBrokerTls(*config);
    logI(QStringLiteral("Secrets are kept in: ")
         + (storage->usesKeychain() ? QStringLiteral("keychain") : QStringLiteral("settings file")));

    logI(QStringLiteral("Версия приложения: ") + packageInfo->versionLabel());
    for (const Config::Note &note : config->startNotes()) {
        if (note.error) {
            logE(note.text);
        } else {
            logI(note.text);
        }
    }

    // Full screen: the window goes full screen on the customer's screen when it is shown
    // (App::instanceApp), unless the program runs windowed.

    services.progress()->setBuilder(buildProgressDialog());

    // The translation table must be readable: without it start-up ends here.
    co_await services.translate()->init();
    co_await services.buildConfig()->init();
    co_await services.assets()->init();

    services.figma()->init(config->figmaToken(), config->figmaApiBaseUrl());

    services.auth()->init();
    auto serviceDevice = services.deviceName();
    serviceDevice->init();
    co_await serviceDevice->getDeviceName();
    services.payloads()->init();

    services.terminals()->init();
    const QString defaultPin = config->defaultSettingsPin();
    if (!defaultPin.isEmpty() && !SettingsAccess::isTypablePin(defaultPin)) {
        // Never the value: it is the PIN.
        logE(QStringLiteral("default_settings_pin is not four digits: refused, the service screens stay closed"));
    }

    // The display context exists from here on.
    services.context();

    services.connectionHealth()->init();
    if (config->healthPort() != 0) {
        services.healthEndpoint()->start();
    }

    // From here on the debug switch is read from the store.
    services.debug()->setDebugEnabled(true);

    // The views' network images go through the registered cache from now on.
    BaseCacheManager::setDefault(services.imageCache());
    co_return services;
}

std::optional<PayloadData> App::tryParsePayloadData(const QStringList &args)
{
    logI(QStringLiteral("tryParsePayloadData in args ") + QLatin1Char('[') + args.join(QStringLiteral(", "))
         + QLatin1Char(']'));
    if (args.isEmpty()) {
        logI(QStringLiteral("Args is empty skip"));
        return std::nullopt;
    }
    try {
        // A payload that the launcher split at blanks is joined again.
        const Json json = JsonText::parse(args.join(QLatin1Char(' ')));
        if (!json.is_object()) {
            throw JsonDecodeError({}, "expected object, got " + JsonText::typeName(json));
        }
        logI(QStringLiteral("step1 json ") + JsonMask::maskedText(json));
        PayloadData payload = PayloadData::fromJson(json);
        logI(QStringLiteral("step2 payload ") + payload.toString());
        return payload;
    } catch (const std::exception &error) {
        logE(QStringLiteral("Error parse args"), error);
        return std::nullopt;
    }
}

QCoro::Task<bool> App::start(std::shared_ptr<Config> config, LaunchOptions options, di::ViewsRegistration views)
{
    // A step that fails (the translation table cannot be read) ends start-up: the program
    // reports it and exits instead of waiting without a window.
    ProgramServices services;
    try {
        services = co_await init(config, std::move(views));
    } catch (const std::exception &error) {
        logE(QStringLiteral("Start-up failed"), error);
        co_return false;
    }

    // Nothing waits for start-up but the window: an error of a later step is logged and
    // reported here, and the screen still opens.
    try {
        startAfterInit(services, *config, options);
    } catch (const std::exception &error) {
        TaggedLogger::error(QStringLiteral("Unhandled error:"),
                            QStringLiteral("App.start  ERROR: ") + QString::fromUtf8(error.what()));
        ErrorReports::captureException(error);
    }
    try {
        co_return instanceApp(services, options) != nullptr;
    } catch (const std::exception &error) {
        TaggedLogger::error(QStringLiteral("Unhandled error:"),
                            QStringLiteral("App.instanceApp  ERROR: ") + QString::fromUtf8(error.what()));
        ErrorReports::captureException(error);
        co_return false;
    }
}

AppView *App::instanceApp(const ProgramServices &services, const LaunchOptions &options)
{
    if (!g_view) {
        auto *view = new AppView(services,
                                 AppView::Options{options.windowed, {options.screen, options.screenName}, options.screenshotDir});
        if (!view->show()) {
            delete view;
            return nullptr;
        }
        g_view = view;
    }
    return g_view;
}

QUrl App::buildProgressDialog()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/app/ProgressDialog.qml"));
}

AppView *App::view()
{
    return g_view;
}

void App::releaseView()
{
    delete std::exchange(g_view, nullptr);
}
