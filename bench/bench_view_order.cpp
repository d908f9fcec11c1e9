// The order screen under the cashier's hands: the real QML scene offscreen (software drawing,
// a pessimistic stand-in for the GPU of a POS) at 1920 x 1080. It measures, per context that
// adds a line, the time from storing the context to a drawn frame, and, while the summary's
// counters roll, the time of each drawn frame. A frame at 60 Hz has 16.7 ms.
// Usage: bench_view_order [lines] [preset]

#include "app/libs/quorel_core/fonts/fonts_loader.h"
#include "app/libs/quorel_core/models/build_config.h"
#include "app/libs/quorel_core/services/service_quorel_base_url.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "support/app/app_assets.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/ui/flushbar_overlay.h"

#include <QAnimationDriver>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

// Animation time that moves only when stepped, so that every measured frame is one 16 ms step.
class SteppedDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_elapsed; }
    void step()
    {
        if (isRunning()) {
            m_elapsed += 16;
            advance();
        }
    }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > 16.7; });
    std::printf("%-42s n=%3zu median %6.2f ms  p95 %6.2f ms  max %6.2f ms  over 16.7 ms: %ld\n", what, times.size(),
                median, p95, times.back(), long(over));
}

Json line(int n)
{
    Json modifiers = Json::array();
    if (n % 3 == 0) {
        modifiers.push_back(Json{{"name", "Сырный соус"}, {"quantity", 1}, {"price", 45.5}, {"cost", 45.5}});
    }
    return Json{{"itemType", 1},
                {"primary", Json{{"name", "Блюдо дня №" + std::to_string(n) + " [300 г]"},
                                 {"quantity", 1 + n % 2},
                                 {"price", 100 + n * 10},
                                 {"cost", (100 + n * 10) * (1 + n % 2)},
                                 {"modifiers", modifiers}}},
                {"modifiers", Json::array()}};
}

AppContext context(int lines)
{
    Json items = Json::array();
    for (int i = 1; i <= lines; ++i) {
        items.push_back(line(i));
    }
    Json json{{"orderOpened", true},
              {"currentIikoScreen", "OrderEditScreen"},
              {"order", Json{{"number", "42"},
                             {"orderItems", items},
                             {"discountAmount", lines * 5},
                             {"status", "New"},
                             {"loyalty", Json{{"loyaltyEnabled", true},
                                              {"bonusEarnEnabled", true},
                                              {"promotionsApplied", lines / 4},
                                              {"orderPointsEarned", lines * 7},
                                              {"orderPointsSpent", 0}}}}}};
    return AppContext::fromJson(json);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    // An update asked for is drawn at once rather than after the platform's idle wait of 5 ms.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QGuiApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    const std::string preset = argc > 2 ? argv[2] : "basic";

    auto &registry = ServiceRegistry::instance();
    registry.registerLazySingleton<Logger>(
        [] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, std::vector<std::shared_ptr<LogOutput>>{}); });
    registry.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    registry.registerLazySingleton<ServiceQuorelBuildConfig>([] { return std::make_shared<ServiceQuorelBuildConfig>(); });
    registry.registerLazySingleton<ServiceQuorelDesign>([] { return std::make_shared<ServiceQuorelDesign>(); });
    registry.registerLazySingleton<ServiceQuorelBaseUrl>([] { return std::make_shared<ServiceQuorelBaseUrl>(); });
    registry.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    registry.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ToolsNavigator>([] { return std::make_shared<ToolsNavigator>(); });
    registry.registerLazySingleton<ToolsProgressIndicator>([] { return std::make_shared<ToolsProgressIndicator>(); });
    registry.registerLazySingleton<FlushbarOverlay>([] { return std::make_shared<FlushbarOverlay>(); });

    Json document = JsonText::parse(*AppAssets::read(QStringLiteral("assets/build_config.json")));
    document["general_config"]["config"]["preset"] = preset;
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
    FontsLoader::loadShippedFonts();

    SteppedDriver driver;
    driver.install();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/GuestScreen/views/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::fprintf(stderr, "Main.qml did not load\n");
        return 1;
    }
    window->resize(1920, 1080);
    di::get<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
    window->show();
    // A frame as the screen makes one: events, layout and drawing, up to the frame's swap. (A
    // grab would add a copy of the whole window that the screen never makes.)
    const auto frame = [&] {
        bool swapped = false;
        const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
        window->update();
        while (!swapped) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QObject::disconnect(connection);
    };
    frame();

    std::vector<double> updates;
    std::vector<double> rolls;
    for (int n = 1; n <= lines; ++n) {
        const AppContext next = context(n);
        const auto start = std::chrono::steady_clock::now();
        di::get<ServiceAppContext>()->setContext(next);
        frame();
        updates.push_back(millisecondsSince(start));
        // The counters roll for 2 s; the line list scrolls in 100 ms.
        QCoreApplication::processEvents();
        for (int f = 0; f < 2100 / 16; ++f) {
            const auto frameStart = std::chrono::steady_clock::now();
            driver.step();
            frame();
            rolls.push_back(millisecondsSince(frameStart));
        }
    }
    std::printf("order view, preset %s, 1920x1080, contexts of 1..%d lines (software drawing)\n", preset.c_str(), lines);
    report("context stored -> frame drawn", updates);
    report("frame while counters roll", rolls);
    return 0;
}
