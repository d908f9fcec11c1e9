/*
 * Runs the asset service against the shipped asset list and against small broken or empty ones,
 * and checks which assets it then knows and what it logged. Each test goes through
 * startedAssets(), which wires the program, applies a design and waits for init(), so the checks
 * see a service that has finished starting. Besides the list, the design can name a preloader
 * image, which is loaded on its own path and must survive a failed list. The last tests cover the
 * life cycle: a repeated init() and the leaving of the event bus.
 */
#include "quorel/models/quorel_events.h"
#include "quorel/services/service_quorel_build_config.h"
#include "core/services/service_assets.h"
#include "configs/config_product.h"
#include "design_fixture.h"
#include "program_wiring.h"
#include "recording_error_reporter.h"
#include "support/reporting/stack_trace.h"
#include "support/app/app_assets.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
// The program's wiring with `edges`, and a started asset service of it over the asset list at
// `listPath`, with a build configuration whose design is `design`.
std::shared_ptr<ServiceAssets> startedAssets(const QString &listPath = ServiceAssets::kAssetListPath,
                                             const Json &design = Json::object(), TestEdges edges = {})
{
    // The wiring and the design are in place before the service is built, because init() has to
    // find the design's preloader_file; a design applied afterwards would come too late for the
    // checks that follow the return.
    ServiceRegistry::instance().registerSingleton<Config>(std::make_shared<ConfigProduct>());
    registerProgramWiring(std::move(edges));
    applyBuildConfig(design);
    auto assets = std::make_shared<ServiceAssets>(di::get<ServiceQuorelBuildConfig>(), di::get<ToolsEventBus>(), listPath);
    // init() is a coroutine: waitFor() runs an event loop until it has finished, so callers can
    // check the result at once.
    QCoro::waitFor(assets->init());
    return assets;
}
} // namespace

class TestServiceAssets : public QObject {
    Q_OBJECT

private slots:
    void shippedListLoads()
    {
        TestEnvironment env;
        const auto assets = startedAssets();
        const Json list = JsonText::parse(*AppAssets::read(ServiceAssets::kAssetListPath));
        QVERIFY(!list.empty());
        // An asset can be asked for by its key in the list or by its path, so both forms are
        // checked for each entry. The check for an empty list above keeps this loop from passing
        // without a single round.
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
            const QString name = JsonText::toQString(entry.key());
            const QString path = JsonText::toQString(entry.value().get<std::string>());
            QVERIFY2(assets->isAssetExists(name), qPrintable(name));
            QVERIFY2(assets->isAssetExists(path), qPrintable(path));
        }
        QVERIFY(!assets->isAssetExists(u"unknown"_qs));
        QVERIFY(!assets->isAssetExists(QString()));
        QVERIFY(!env.log().contains(u"Failed load assets"_qs));
    }

    void aListedFileThatIsMissing()
    {
        TestEnvironment env;
        const auto assets = startedAssets(u"asset_lists/one_missing.json"_qs);
        QVERIFY(assets->isAssetExists(u"close"_qs));
        // One missing file does not spoil the rest of the list: "close" is known, while "logo" is
        // known neither by name nor by path.
        QVERIFY(!assets->isAssetExists(u"logo"_qs));
        QVERIFY(!assets->isAssetExists(u"assets/images/brand_logo.png"_qs));
        QVERIFY(env.log().contains(u"[I] [ServiceAssets.loadAsset] Попытка загрузить файл: assets/images/brand_logo.png"_qs));
        QVERIFY(env.log().contains(u"[I] [ServiceAssets.loadAsset] Ошибка при загрузке файла: assets/images/brand_logo.png."
                                   " Файл не существует или недоступен."_qs));
        QVERIFY(env.log().contains(u"[I] [ServiceAssets.loadAsset] Файл assets/icons/close.32.svg успешно загружен"_qs));
    }

    void unusableListsLeaveNothingListed_data()
    {
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<bool>("failureLogged");
        QTest::newRow("a value that is not a string") << "asset_lists/not_strings.json" << true;
        QTest::newRow("not an object") << "asset_lists/not_object.json" << true;
        QTest::newRow("not JSON") << "asset_lists/truncated.json" << true;
        QTest::newRow("no such asset") << "asset_lists/none.json" << true;
        // A list that is read but holds nothing gives no assets and no error either, unlike the
        // rows above, which must log the failure and report it once.
        QTest::newRow("an empty list is no list") << "asset_lists/empty.json" << false;
    }

    void unusableListsLeaveNothingListed()
    {
        QFETCH(QString, listPath);
        QFETCH(bool, failureLogged);
        TestEnvironment env;
        auto reporter = std::make_shared<RecordingErrorReporter>();
        TestEdges edges;
        // The edge is a factory that hands out the recorder made above, so the test keeps its own
        // pointer and can read what was reported. The cast makes the lambda return the base type.
        edges.errors = [reporter] { return std::static_pointer_cast<ErrorReporter>(reporter); };
        // The preloader is named here so that the end of the test can show it loaded despite the
        // list: "images/profile_male.svg" is reduced to its last segment and becomes
        // assets/images/profile_male.svg.
        const auto assets = startedAssets(listPath, Json{{"preloader_file", "images/profile_male.svg"}}, edges);
        QVERIFY(!assets->isAssetExists(u"close"_qs));
        QVERIFY(!assets->isAssetExists(u"assets/icons/close.32.svg"_qs));
        QCOMPARE(env.log().contains(u"[E] [ServiceAssets.loadAssets] Failed load assets"_qs), failureLogged);
        // The failure is reported with the stack of the place that caught it.
        QCOMPARE(reporter->exceptions.size(), failureLogged ? 1 : 0);
        if (failureLogged) {
            QVERIFY(!reporter->exceptions.first().stackTrace.isEmpty());
            // The report carries the addresses; the reporter that sends it names them.
            const QList<StackFrame> named = StackTrace::symbolize(reporter->exceptions.first().stackTrace);
            // The first frame must be the function that caught the failure; a stack taken further
            // down, in a helper, would not pass.
            QVERIFY(named.first().function.contains(u"ServiceAssets::loadAssets"_qs));
        }
        // Start-up goes on: the busy indicator's image is still loaded.
        QVERIFY(assets->isAssetExists(u"assets/images/profile_male.svg"_qs));
    }

    void preloaderImage_data()
    {
        QTest::addColumn<QString>("preloader");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<bool>("exists");
        QTest::newRow("a URL: its last segment under assets/images")
            << "https://cdn.example.org/brand/profile_male.svg" << "assets/images/profile_male.svg" << true;
        QTest::newRow("a bare name") << "dish_stub.svg" << "assets/images/dish_stub.svg" << true;
        // The name is still resolved and tried: spinner.gif becomes assets/images/spinner.gif, the
        // attempt is logged, and only then is the file found missing.
        QTest::newRow("an image the application does not have") << "https://cdn.example.org/spinner.gif"
                                                                 << "assets/images/spinner.gif" << false;
    }

    void preloaderImage()
    {
        QFETCH(QString, preloader);
        QFETCH(QString, asset);
        TestEnvironment env;
        const auto assets = startedAssets(u"asset_lists/empty.json"_qs, Json{{"preloader_file", preloader.toStdString()}});
        QTEST(assets->isAssetExists(asset), "exists");
        QVERIFY(env.log().contains(u"Попытка загрузить файл: "_qs + asset));
    }

    void noPreloaderImage_data()
    {
        QTest::addColumn<QString>("design");
        QTest::newRow("none named") << "{}";
        QTest::newRow("empty") << R"({"preloader_file":""})";
        // The last segment after the final slash is empty, so there is no file name to look for
        // and the row counts as naming no image.
        QTest::newRow("ends in a slash") << R"({"preloader_file":"https://cdn.example.org/images/"})";
    }

    void noPreloaderImage()
    {
        QFETCH(QString, design);
        TestEnvironment env;
        // The service itself is not needed, only the log. The empty list causes no load attempts
        // of its own, so an attempt in the log could only come from the preloader.
        startedAssets(u"asset_lists/empty.json"_qs, JsonText::parse(design));
        QVERIFY2(!env.log().contains(u"Попытка загрузить файл"_qs), qPrintable(env.log().all()));
    }

    void initRunsOnce()
    {
        TestEnvironment env;
        const auto assets = startedAssets(u"asset_lists/one_missing.json"_qs);
        // Cleared so that the line count below covers the second init() alone: exactly one line,
        // the one that says it was skipped.
        env.log().clear();
        QCoro::waitFor(assets->init());
        QCOMPARE(env.log().lines().size(), 1);
        QVERIFY(env.log().contains(u"[T] [ServiceAssets.init] Skip - already init"_qs));
        // Still one subscriber: a second subscription would have the service handle each design
        // update twice.
        QCOMPARE(di::get<ToolsEventBus>()->subscriberCount(), 1);
    }

    void disposeLeavesTheEventBus()
    {
        TestEnvironment env;
        const auto assets = startedAssets(u"asset_lists/empty.json"_qs);
        const auto bus = di::get<ToolsEventBus>();
        QCOMPARE(bus->subscriberCount(), 1);
        // Posted while the service is still subscribed, so that disposal is also exercised after
        // an event has gone out; the count must then fall from 1 to 0.
        bus->post(EventDesignUpdate());
        assets->onDispose();
        QCOMPARE(bus->subscriberCount(), 0);
    }
};

GS_TEST_MAIN(TestServiceAssets)
#include "test_service_assets.moc"
