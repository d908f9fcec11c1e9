#include "core/app.h"
#include "core/app_shutdown.h"
#include "core/di.h"
#include "previews/preview_renderer.h"
#include "views/view_registration.h"
#include "configs/config_product.h"
#include "support/app/heap_trim.h"
#include "support/app/no_display_guard.h"
#include "support/app/private_files.h"
#include "support/app/process_allocator.h"
#include "support/app/systemd_notifier.h"
#include "support/app/process_time_zone.h"
#include "support/app/single_instance.h"
#include "support/app/app_paths.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>

#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

// Whether the program was asked to draw (or check) its previews: they need their environment before the
// application object exists.
bool rendersPreviews(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--render-previews" || argument.startsWith("--render-previews=") || argument == "--check-design") {
            return true;
        }
    }
    return false;
}

// The command line as it was given, before Qt takes its own options out.
QStringList givenArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// --help, --version and a command line the program cannot run with end here, before a display
// is needed. Returns the exit status, or nothing when the program goes on.
std::optional<int> answerCommandLine(const LaunchOptions &options)
{
    if (!options.unknownOptions.isEmpty()) {
        for (const QString &option : options.unknownOptions) {
            std::fprintf(stderr, "guest-screen: unknown or malformed option [%s]\n", qPrintable(option));
        }
        std::fputs("Try 'guest-screen --help' for the options.\n", stderr);
        return LaunchOptions::kUsageError;
    }
    if (options.help) {
        std::fputs(qPrintable(LaunchOptions::usage()), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", qPrintable(LaunchOptions::versionText()));
        return 0;
    }
    return std::nullopt;
}

int renderPreviews(const LaunchOptions &options, std::shared_ptr<Config> config)
{
    if (options.previewDir && options.previewDir->isEmpty()) {
        std::fputs("guest-screen: --render-previews needs a folder: --render-previews=DIR\n", stderr);
        return PreviewRenderer::kBadInput;
    }
    return PreviewRenderer::run(std::move(config), {options.previewDir.value_or(QString()), options.buildConfigFile,
                                                    options.previewSamplesDir, options.checkDesign});
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessTimeZone::readOnce();
    ProcessAllocator::returnLargeBlocks();
    // What the program writes (tokens in the settings store, logs, exports) is its user's only.
    PrivateFiles::restrictNewFiles();
    const LaunchOptions given = LaunchOptions::parse(givenArguments(argc, argv));
    if (const auto status = answerCommandLine(given)) {
        return *status;
    }
    auto config = std::make_shared<ConfigProduct>(ConfigProduct::fromProcess(given.configFile));
    // A settings file named on the command line must be there: the integrator meant it.
    if (config->fileSource() == ConfigProduct::FileSource::Option && !config->fileError().isEmpty()) {
        std::fprintf(stderr, "guest-screen: the settings file [%s] cannot be read: %s\n",
                     qPrintable(config->configFile()), qPrintable(config->fileError()));
        return LaunchOptions::kUsageError;
    }
    if (rendersPreviews(argc, argv)) {
        PreviewRenderer::prepareEnvironment();
    }
    std::optional<NoDisplayGuard> noDisplay(std::in_place);
    QGuiApplication application(argc, argv);
    noDisplay.reset();
    QGuiApplication::setOrganizationName(QStringLiteral("guest-screen"));
    QGuiApplication::setApplicationName(QStringLiteral("guest-screen"));
    QGuiApplication::setApplicationVersion(QStringLiteral(GUEST_SCREEN_VERSION));

    const LaunchOptions options = LaunchOptions::parse(application.arguments().mid(1));
    if (options.previewDir || options.checkDesign) {
        return renderPreviews(options, config);
    }

    // One program per data folder: a second copy leaves before it touches the link or the store.
    const auto instance = SingleInstance::acquire(AppPaths::dataDir());
    if (!instance->isHeld()) {
        std::fputs(qPrintable(instance->refusal() + QLatin1Char('\n')), stderr);
        return SingleInstance::kAlreadyRunning;
    }

    // Window closed, SIGTERM, SIGINT: the services are disposed and the program exits with 0.
    AppShutdown::install(application, di::programServices().logSender);
    // Memory freed inside the heaps goes back to the system once a minute.
    HeapTrim heapTrim;
    heapTrim.start();
    QCoro::connect(App::start(config, options, [](ServiceRegistry &registry) { registerViews(registry, ViewEdges{}); }), &application, [&application](bool shown) {
        if (!shown) {
            QCoreApplication::exit(1);
            return;
        }
        // Under systemd (Type=notify): ready once the window is shown, and alive while the UI
        // thread's event loop comes round.
        SystemdNotifier::ready(QStringLiteral("showing the guest screen"));
        SystemdNotifier::startWatchdog(&application);
    });
    const int status = application.exec();
    // The window and its QML engine go before the application object, so that what the views
    // hold is freed in order rather than left to the end of the process.
    App::releaseView();
    return status;
}
