#include "app/app.h"
#include "app/app_shutdown.h"
#include "configs/config_product.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

int main(int argc, char *argv[])
{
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
