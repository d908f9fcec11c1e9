#include "app/app.h"
#include "app/app_shutdown.h"
#include "app/previews/preview_renderer.h"
#include "configs/config_product.h"
#include "support/app/private_files.h"
#include "support/app/process_allocator.h"
#include "support/app/process_time_zone.h"
#include "support/app/single_instance.h"
#include "support/app/app_paths.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

// Whether the program was asked to draw its previews: they need their environment before the
// application object exists.
bool rendersPreviews(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--render-previews" || argument.startsWith("--render-previews=")) {
            return true;
        }
    }
    return false;
}

int renderPreviews(const LaunchOptions &options, std::shared_ptr<Config> config)
{
    if (options.previewDir->isEmpty()) {
        std::fputs("guest-screen: --render-previews needs a folder: --render-previews=DIR\n", stderr);
        return PreviewRenderer::kBadInput;
    }
    return PreviewRenderer::run(std::move(config), {*options.previewDir, options.buildConfigFile, options.previewSamplesDir});
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessTimeZone::readOnce();
    ProcessAllocator::returnLargeBlocks();
    // What the program writes (tokens in the settings store, logs, exports) is its user's only.
    PrivateFiles::restrictNewFiles();
    if (rendersPreviews(argc, argv)) {
        PreviewRenderer::prepareEnvironment();
    }
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("guest-screen"));
    QGuiApplication::setApplicationName(QStringLiteral("guest-screen"));
    QGuiApplication::setApplicationVersion(QStringLiteral(GUEST_SCREEN_VERSION));

    const LaunchOptions options = LaunchOptions::parse(application.arguments().mid(1));
    QStringList configArguments;
    if (!options.configFile.isEmpty()) {
        configArguments.append(QStringLiteral("--config=") + options.configFile);
    }
    auto config = std::make_shared<ConfigProduct>(ConfigProduct::fromProcess(configArguments));
    if (options.previewDir) {
        return renderPreviews(options, config);
    }

    // One program per data folder: a second copy leaves before it touches the link or the store.
    const auto instance = SingleInstance::acquire(AppPaths::dataDir());
    if (!instance->isHeld()) {
        std::fputs(qPrintable(instance->refusal() + QLatin1Char('\n')), stderr);
        return SingleInstance::kAlreadyRunning;
    }

    // Window closed, SIGTERM, SIGINT: the services are disposed and the program exits with 0.
    AppShutdown::install(application);
    QCoro::connect(App::start(config, options), &application, [](bool shown) {
        if (!shown) {
            QCoreApplication::exit(1);
        }
    });
    const int status = application.exec();
    // The window and its QML engine go before the application object, so that what the views
    // hold is freed in order rather than left to the end of the process.
    App::releaseView();
    return status;
}
