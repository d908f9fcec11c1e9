// Three pieces of the screen's work, each in a function of its own, for counting their
// instructions under callgrind (bench/run-instructions), which repeat on a busy machine where
// times do not: decoding and applying one broker message with a 12-line context, the one frame
// of the order view that shows it, and one turn of the idle carousel over three full-screen
// pictures (every frame of its slide). The real QML scene, offscreen at 1920 x 1080 with
// software drawing, on a program clock and an animation clock that move only when told, so
// that every run does the same work. Each piece runs a few times before the counted run, so
// that what is done once (caches, lazy set-up) stays out of it.
// Usage: bench_instructions (alone it only runs the pieces and prints what it did).

#include "quorel/fonts/fonts_loader.h"
#include "quorel/models/build_config.h"
#include "quorel/services/service_quorel_build_config.h"
#include "core/models/rabbit/rabbit_message.h"
#include "core/services/service_app_context.h"
#include "support/app/app_assets.h"
#include "support/app/process_allocator.h"
#include "support/di/service_registry.h"
#include "support/images/base_cache_manager.h"
#include "support/images/cached_image_provider.h"
#include "support/logger/logger.h"
#include "support/time/virtual_clock.h"
#include "support/ui/service_display_scale.h"
#include "fake_image_host.h"
#include "view_world.h"

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

// Animation time that moves only when stepped, 16 ms a frame.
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

Json orderLine(int n, int quantity)
{
    Json modifiers = Json::array();
    if (n % 3 == 0) {
        modifiers.push_back(Json{{"name", "Сырный соус"}, {"quantity", 1}, {"price", 45.5}, {"cost", 45.5}});
    }
    return Json{{"itemType", 1},
                {"primary", Json{{"name", "Блюдо дня №" + std::to_string(n) + " [300 г]"},
                                 {"quantity", quantity},
                                 {"price", 100 + n * 10},
                                 {"cost", (100 + n * 10) * quantity},
                                 {"modifiers", modifiers}}},
                {"modifiers", Json::array()}};
}

// A broker message as the POS plugin sends it: a task with an order of 12 lines, the last
// line's quantity `quantity` (so that two messages in turn differ).
QByteArray orderMessage(int quantity)
{
    Json items = Json::array();
    for (int i = 1; i <= 12; ++i) {
        items.push_back(orderLine(i, i == 12 ? quantity : 1 + i % 2));
    }
    const Json context{{"orderOpened", true},
                       {"currentIikoScreen", "OrderEditScreen"},
                       {"order", Json{{"number", "42"},
                                      {"orderItems", items},
                                      {"discountAmount", 60},
                                      {"status", "New"},
                                      {"loyalty", Json{{"loyaltyEnabled", true},
                                                       {"bonusEarnEnabled", true},
                                                       {"promotionsApplied", 3},
                                                       {"orderPointsEarned", 84},
                                                       {"orderPointsSpent", 0}}}}}};
    const Json message{{"method", "create_task"},
                       {"data", Json{{"id", "7f0c1e2a-4b3d-4c5e-8f6a-9b0c1d2e3f4a"},
                                     {"terminal_id", "pos-terminal-1"},
                                     {"component_key", "guest-screen-app"},
                                     {"method", "gs_update_context"},
                                     {"created_at", "2025-03-14T09:00:00.000Z"},
                                     {"payload", context}}}};
    return QByteArray::fromStdString(message.dump());
}

QQuickWindow *g_window = nullptr;
SteppedDriver *g_driver = nullptr;

// A frame as the screen makes one: events, layout and drawing, up to the frame's swap.
void frame()
{
    bool swapped = false;
    const auto connection = QObject::connect(g_window, &QQuickWindow::frameSwapped, g_window, [&] { swapped = true; });
    g_window->update();
    while (!swapped) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(connection);
}

// Waits until no page of the carousel is still loading its picture (a page made as it comes
// near loads on the image pool; whether it is in by the next turn would otherwise be chance).
// The carousel's pages (the items named "idleImage" in the window).
QList<QQuickItem *> carouselPages()
{
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("idleImage")) {
            found.append(item);
        }
        for (QQuickItem *child : item->childItems()) {
            visit(child);
        }
    };
    visit(g_window->contentItem());
    return found;
}

void waitForPictures()
{
    QElapsedTimer waited;
    waited.start();
    const auto loading = [] {
        const auto images = carouselPages();
        // Image.Loading
        return std::any_of(images.begin(), images.end(), [](const QQuickItem *image) { return image->property("status").toInt() == 2; });
    };
    while (loading() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    frame();
}

} // namespace

// Counts what `work` runs (all threads) as callgrind's dump named `name`; without callgrind
// it only runs it.
template <typename Work>
void counted(const char *name, Work work)
{
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    work();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
}

void measuredDecodeAndApply(const QByteArray &body)
{
    const RabbitMessage message = RabbitMessage::decode(body);
    // The view models take it at once; what they leave queued (layout, drawing) is the frame's.
    di::get<ServiceAppContext>()->setContext(message.createTaskData()->payload);
}


// One turn: the carousel's period runs out on the program's clock, and its slide is drawn
// frame by frame until the animation stops.
void measuredCarouselTurn(VirtualClock &clock)
{
    clock.advance(std::chrono::seconds(6));
    QCoreApplication::processEvents();
    frame();
    for (int f = 0; f < 60 && g_driver->isRunning(); ++f) {
        g_driver->step();
        frame();
    }
}

int main(int argc, char **argv)
{
    ProcessAllocator::returnLargeBlocks();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QGuiApplication app(argc, argv);

    QTemporaryDir dataDir;
    qputenv("GUEST_SCREEN_DATA_DIR", dataDir.path().toUtf8());
    auto clock = std::make_shared<VirtualClock>();
    Clock::install(clock);
    auto &registry = ServiceRegistry::instance();
    registry.registerLazySingleton<Logger>(
        [] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, std::vector<std::shared_ptr<LogOutput>>{}); });
    registerViewServices();
    Json document = JsonText::parse(*AppAssets::read(QStringLiteral("assets/build_config.json")));
    document["general_config"]["config"]["preset"] = "basic";
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
    FontsLoader::loadShippedFonts();

    // Three opaque full-screen pictures on loopback, in the image cache of this run.
    FakeImageHost pictures;
    pictures.setImageSize(QSize(1920, 1080));
    QStringList pictureUrls;
    for (const QString &name : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
        pictures.addImage(name, pictures.image(name));
        pictureUrls.append(pictures.imageUrl(name));
    }
    BaseCacheManager::setDefault(di::get<BaseCacheManager>());

    SteppedDriver driver;
    driver.install();
    g_driver = &driver;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    CachedImageProvider::install(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/GuestScreen/views/Main.qml")));
    g_window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!g_window) {
        std::fprintf(stderr, "Main.qml did not load\n");
        return 1;
    }
    g_window->resize(1920, 1080);
    di::get<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
    g_window->show();
    frame();

    // Lets the animations that a context started run out (the counters roll for 2 s).
    const auto settle = [&] {
        for (int f = 0; f < 200 && driver.isRunning(); ++f) {
            driver.step();
            frame();
        }
    };

    // The order: messages that differ in turn, three of them before the counted one.
    const QByteArray messages[] = {orderMessage(1), orderMessage(2)};
    for (int i = 0; i < 3; ++i) {
        measuredDecodeAndApply(messages[i % 2]);
        frame();
        settle();
    }
    counted("decode and apply a 12-line context", [&] { measuredDecodeAndApply(messages[1]); });
    counted("order view frame after a context", [] { frame(); });
    settle();
    std::printf("order: 12-line contexts decoded, applied and drawn\n");

    // The order is closed: the carousel, once its pictures are in.
    AppContext idle = AppContext::fromJson(Json{{"orderOpened", false}, {"currentIikoScreen", "OrderEditScreen"}});
    idle.greetingPromoImages = pictureUrls;
    di::get<ServiceAppContext>()->setContext(idle);
    frame();
    settle();
    QElapsedTimer waited;
    waited.start();
    int fetched = 0;
    while (waited.elapsed() < 60000) {
        fetched = 0;
        for (const QString &url : pictureUrls) {
            fetched += pictures.hits(url) > 0 ? 1 : 0;
        }
        if (fetched == int(pictureUrls.size())) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // The pictures decode on the image pool; a few frames let them arrive and show.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        frame();
    }
    // Two turns bring every picture in (the neighbours are made as they come near), then the
    // counted one.
    for (int i = 0; i < 3; ++i) {
        waitForPictures();
        measuredCarouselTurn(*clock);
    }
    waitForPictures();
    counted("carousel turn", [&] { measuredCarouselTurn(*clock); });
    const QObject *pages = g_window->findChild<QObject *>(QStringLiteral("idlePages"));
    const double page = pages ? pages->property("contentX").toDouble() / 1920 : -1;
    std::printf("carousel: %d of %d pictures fetched, on page %.2f after four turns\n", fetched, int(pictureUrls.size()), page);
    return 0;
}
