// The design service: how long a rebuild of the active design takes (start-up and every debug
// switch) and how long the lookups that views make on every frame take. Prints medians in
// microseconds (rebuilds) and nanoseconds (lookups). Usage: bench_design_lookups [samples]

#include "quorel/services/service_quorel_base_url.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "support/ui/service_display_scale.h"
#include "support/app/app_assets.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "program_wiring.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Sets up the program's services without a visible screen, then times a repeated change of the
// build configuration and a series of design lookups. All figures come from one helper that times
// batches of calls and scales the middle batch to the time of one call. The set-up order matters:
// the environment is set before what reads it, the logger and wiring are registered before
// services are fetched, and the configuration is applied by the rebuild samples before the first
// lookup is timed. The lookups add into one volatile sum, so they cannot be dropped.
template <class F>
double median(int samples, int repeat, F &&run, double unit)
{
    std::vector<double> times;
    times.reserve(std::size_t(samples));
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // One lookup is too short against the clock's own cost, so many share one pair of clock
        // readings.
        for (int r = 0; r < repeat; ++r) {
            run();
        }
        const auto end = std::chrono::steady_clock::now();
        // Seconds become the wanted unit per call: a batch of 10000 that takes 0.0005 s, with unit
        // 1e9, gives 50 ns.
        times.push_back(std::chrono::duration<double>(end - start).count() * unit / repeat);
    }
    std::sort(times.begin(), times.end());
    // The upper middle value for an even count, index 25 of the default 50. Needs at least one
    // sample, which main ensures.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QGuiApplication app(argc, argv);
    // Lives until main returns, as its destructor removes the folder that the variable below
    // points to.
    QTemporaryDir dataDir;
    qputenv("GUEST_SCREEN_DATA_DIR", dataDir.path().toUtf8());
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    auto &registry = ServiceRegistry::instance();
    // The list of outputs is empty, so timed calls that log have no output to wait for.
    registry.registerLazySingleton<Logger>(
        [] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, std::vector<std::shared_ptr<LogOutput>>{}); });
    // The program's wiring, its settings store in a folder of this run.
    registerProgramWiring();

    const auto text = AppAssets::read(ServiceQuorelBuildConfig::defaultAssetPath());
    if (!text) {
        std::fprintf(stderr, "no build configuration asset\n");
        return 1;
    }
    // Read and parsed once out here, so the rebuild figure does not include reading the asset or
    // parsing its JSON.
    const BuildConfig config = BuildConfig::fromJson(JsonText::parse(*text));
    auto buildConfig = di::get<ServiceQuorelBuildConfig>();
    // Fetched ahead of the first sample, so that creating the service is not counted as part of a
    // rebuild.
    auto design = di::get<ServiceQuorelDesign>();

    // A single call per sample, in microseconds. The same configuration is set each time, and the
    // lookups below work on what the last call left.
    const double rebuild = median(samples, 1, [&] { buildConfig->setBuildConfig(config); }, 1e6);
    // Volatile makes the compiler carry out each addition. Its small cost is in every lookup
    // figure alike, so the figures still compare.
    volatile double sink = 0;
    const double colorByKey = median(samples, 10000, [&] { sink = sink + design->color(QStringLiteral("general")).redF(); }, 1e9);
    // Asks for the same colour as the text key above, so the difference between the two is the
    // cost of the key's type.
    const double colorByTypedKey = median(samples, 10000, [&] { sink = sink + design->color(DesignColor::general).redF(); }, 1e9);
    const double colorSwitchTyped = median(
        samples, 10000,
        [&] { sink = sink + design->colorSwitch(DesignColor::general, DesignColor::general, DesignColor::secondary).redF(); },
        1e9);
    // The font size is dereferenced without a check, so the medium style has to carry one in the
    // active design.
    const double textStyleByTypedKey = median(
        samples, 10000, [&] { sink = sink + *design->textStyle(DesignTextStyle::medium).fontSize; }, 1e9);
    // Includes the call to colors() and the conversion of the found value to QColor, besides the
    // search by key.
    const double colorMap = median(
        samples, 10000, [&] { sink = sink + design->colors().value(QStringLiteral("general")).value<QColor>().redF(); }, 1e9);
    // Takes one reader for each design's own class. The colours differ between them, but each
    // reader makes a single field call.
    const double namedField = median(
        samples, 10000,
        [&] {
            sink = sink
                + design->configSwitch([](const DesignConfigBasic &p) { return p.colorGeneralFF1E1E(); },
                                       [](const DesignConfigClassic &p) { return p.colorGeneralD1B155(); },
                                       [](const DesignConfigModern &p) { return p.colorSecondaryFFDC60(); })
                      .redF();
        },
        1e9);
    const double textSwitch = median(
        samples, 10000,
        [&] {
            sink = sink
                + *design->textSwitch([](const DesignConfigBasic &p) { return p.styleMedium20(); },
                                      [](const DesignConfigClassic &p) { return p.styleMedium20(); },
                                      [](const DesignConfigModern &p) { return p.styleMedium20(); })
                       .fontSize;
        },
        1e9);
    // The map's counterpart of the typed style lookup, with the conversion to TextStyle included.
    const double styleMap = median(
        samples, 10000, [&] { sink = sink + design->textStyles().value(QStringLiteral("medium")).value<TextStyle>().fontSizeOrZero(); },
        1e9);

    std::printf("design rebuild from the built-in build configuration: median %.0f us (%d samples)\n", rebuild, samples);
    std::printf("colour by key (color):             median %.0f ns\n", colorByKey);
    std::printf("colour by typed key (color):       median %.0f ns\n", colorByTypedKey);
    std::printf("colour by typed keys (colorSwitch): median %.0f ns\n", colorSwitchTyped);
    std::printf("text style by typed key (scaled):  median %.0f ns\n", textStyleByTypedKey);
    std::printf("colour from the colors map:        median %.0f ns\n", colorMap);
    std::printf("colour by full field (configSwitch): median %.0f ns\n", namedField);
    std::printf("text style by textSwitch (scaled): median %.0f ns\n", textSwitch);
    std::printf("text style from the textStyles map: median %.0f ns\n", styleMap);
    return 0;
}
