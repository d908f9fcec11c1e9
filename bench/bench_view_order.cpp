// The order screen under the cashier's hands: the real QML scene offscreen (software drawing,
// a pessimistic stand-in for the GPU of a POS) at 1920 x 1080. It measures, per context that
// adds a line, the time from storing the context to a drawn frame, and, while the summary's
// counters roll, the time of each drawn frame. Then the order is paid (the payment overlay
// opens and closes) and closed (the idle carousel of full-screen pictures, loaded from a local
// image host, runs through two turns of its 6-second period), each timed the same way. A
// watchdog reports how often the application thread kept a probe waiting over one frame.
// A frame at 60 Hz has 16.7 ms.
// Usage: bench_view_order [lines] [preset]

#include "quorel/fonts/fonts_loader.h"
#include "quorel/models/build_config.h"
#include "quorel/services/service_quorel_base_url.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "support/app/app_assets.h"
#include "support/app/process_allocator.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/ui/flushbar_overlay.h"
#include "support/images/base_cache_manager.h"
#include "support/images/cached_image_provider.h"
#include "fake_image_host.h"
#include "view_world.h"
#include "ui_stall_watchdog.h"

#include <QAnimationDriver>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

// The image host on a thread of its own, as a real host is another machine: sending a 6 MB
// picture copies it into the socket's buffer, which is the host's work, not the screen's.
class ImageHostThread {
public:
    ImageHostThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        onThread([this] { m_host = std::make_unique<FakeImageHost>(); });
    }
    ~ImageHostThread()
    {
        onThread([this] { m_host.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    // Runs `work` with the host on the host's thread and waits for it.
    template <typename Work>
    void onThread(Work work)
    {
        QMetaObject::invokeMethod(&m_context, std::move(work), Qt::BlockingQueuedConnection);
    }
    FakeImageHost &host() { return *m_host; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<FakeImageHost> m_host;
};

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

// No order open: the greeting pictures of the idle carousel.
AppContext idleContext(const QStringList &pictures)
{
    Json urls = Json::array();
    for (const QString &url : pictures) {
        urls.push_back(url.toStdString());
    }
    return AppContext::fromJson(Json{{"orderOpened", false}, {"currentIikoScreen", "OrderEditScreen"}, {"greetingPromoImages", urls}});
}

// The order of `lines` lines, on the payment screen when `paying`.
AppContext context(int lines, bool paying = false)
{
    Json items = Json::array();
    for (int i = 1; i <= lines; ++i) {
        items.push_back(line(i));
    }
    Json json{{"orderOpened", true},
              {"currentIikoScreen", paying ? "OrderPayScreen" : "OrderEditScreen"},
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
    // As the program does.
    ProcessAllocator::returnLargeBlocks();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    // An update asked for is drawn at once rather than after the platform's idle wait of 5 ms.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QGuiApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    const std::string preset = argc > 2 ? argv[2] : "basic";

    // The settings store and the image cache live in a folder of this run.
    QTemporaryDir dataDir;
    qputenv("GUEST_SCREEN_DATA_DIR", dataDir.path().toUtf8());
    auto &registry = ServiceRegistry::instance();
    registry.registerLazySingleton<Logger>(
        [] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, std::vector<std::shared_ptr<LogOutput>>{}); });
    registerViewServices();

    Json document = JsonText::parse(*AppAssets::read(QStringLiteral("assets/build_config.json")));
    document["general_config"]["config"]["preset"] = preset;
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
    FontsLoader::loadShippedFonts();

    // Full-screen greeting pictures, served on loopback and cached as the program caches them.
    // They are made and encoded before the run, so that the host only sends them.
    ImageHostThread pictures;
    const QStringList pictureNames{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    QStringList pictureUrls;
    pictures.onThread([&] {
        FakeImageHost &host = pictures.host();
        host.setImageSize(QSize(1920, 1080));
        for (const QString &name : pictureNames) {
            host.addImage(name, host.image(name));
            pictureUrls.append(host.imageUrl(name));
        }
    });
    BaseCacheManager::setDefault(di::get<BaseCacheManager>());

    SteppedDriver driver;
    driver.install();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    CachedImageProvider::install(&engine);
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

    UiStallWatchdog watchdog;
    watchdog.stage("order lines");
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
    // Stores `next`, times the frame that shows it, then runs `frames` frames of 16 ms of
    // animation time each, back to back; or, with `forMs`, one every 16 ms of real time for that
    // long, the thread taking its events between them (timers, pictures arriving).
    const auto show = [&](const AppContext &next, std::vector<double> &shown, std::vector<double> &after, int frames, int forMs = 0) {
        const auto start = std::chrono::steady_clock::now();
        di::get<ServiceAppContext>()->setContext(next);
        frame();
        shown.push_back(millisecondsSince(start));
        for (int f = 0; forMs > 0 ? millisecondsSince(start) < forMs : f < frames; ++f) {
            if (forMs > 0) {
                QEventLoop wait;
                QTimer::singleShot(std::max(0, int(16 * (f + 1) - millisecondsSince(start))), Qt::PreciseTimer, &wait, &QEventLoop::quit);
                wait.exec();
            }
            const auto frameStart = std::chrono::steady_clock::now();
            driver.step();
            frame();
            after.push_back(millisecondsSince(frameStart));
        }
    };

    // The guest pays: the overlay opens over the order and closes again, three times.
    watchdog.stage("payment overlay");
    std::vector<double> payments;
    std::vector<double> paymentFrames;
    for (int round = 0; round < 3; ++round) {
        show(context(lines, true), payments, paymentFrames, 60);
        show(context(lines), payments, paymentFrames, 60);
    }

    // The order is closed: the idle carousel turns its pictures every 6 seconds.
    watchdog.stage("idle carousel");
    std::vector<double> idles;
    std::vector<double> idleFrames;
    show(idleContext(pictureUrls), idles, idleFrames, 0, 13000);
    watchdog.stop();

    std::printf("order view, preset %s, 1920x1080, contexts of 1..%d lines (software drawing)\n", preset.c_str(), lines);
    report("context stored -> frame drawn", updates);
    report("frame while counters roll", rolls);
    report("payment overlay opened/closed -> frame", payments);
    report("frame while the overlay moves", paymentFrames);
    report("idle carousel shown -> frame drawn", idles);
    report("frame while the carousel turns (13 s)", idleFrames);
    int fetched = 0;
    pictures.onThread([&] {
        for (const QString &url : pictureUrls) {
            fetched += pictures.host().hits(url) > 0 ? 1 : 0;
        }
    });
    std::printf("carousel pictures fetched: %d of %d\n", fetched, int(pictureUrls.size()));
    watchdog.print();
    return 0;
}
