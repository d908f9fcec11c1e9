// pos-simulator: plays everything outside the guest screen on loopback. See --help and the
// README's "POS simulator" section.
#include "scenario/scenario_error.h"
#include "settings/simulator_settings.h"
#include "simulator/pos_simulator.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Pictures are drawn in memory; the simulator never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log on standard error is the simulator's only output, whatever the screen's switch says.
    qputenv("GUEST_SCREEN_LOG_STDERR", "1");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("pos-simulator"));

    const QStringList arguments = application.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(qPrintable(SimulatorSettings::usage()), stdout);
        return 0;
    }
    SimulatorSettings settings;
    try {
        settings = SimulatorSettings::fromSources(arguments, QProcessEnvironment::systemEnvironment());
    } catch (const SettingsError &error) {
        std::fprintf(stderr, "pos-simulator: %s\n\n%s", error.what(), qPrintable(SimulatorSettings::usage()));
        return 2;
    }

    PosSimulator simulator(settings);
    try {
        simulator.start();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pos-simulator: %s\n", error.what());
        return 1;
    }
    std::printf("pos-simulator: listening on %s\n", qPrintable(simulator.baseUrl()));
    std::fflush(stdout);
    return application.exec();
}
