#include "app/api/payloads_rest_client.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_debug.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_link_bring_up.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "program_wiring.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/tools_figma.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_clipboard.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/alert_presenter.h"
#include "support/ui/progress_presenter.h"
#include "support/ui/service_display_scale.h"
#include "test_main.h"
#include "test_support.h"
#include "view_world.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

// Every service the view models and views look up, by the name they use, with its lookup.
const std::vector<std::pair<QString, std::function<void()>>> &viewLookups()
{
    static const std::vector<std::pair<QString, std::function<void()>>> lookups{
        {QStringLiteral("AlertPresenter"), [] { di::get<AlertPresenter>(); }},
        {QStringLiteral("Config"), [] { di::get<Config>(); }},
        {QStringLiteral("PayloadsRestClient"), [] { di::get<PayloadsRestClient>(); }},
        {QStringLiteral("ProgressPresenter"), [] { di::get<ProgressPresenter>(); }},
        {QStringLiteral("ServiceAppContext"), [] { di::get<ServiceAppContext>(); }},
        {QStringLiteral("ServiceAssets"), [] { di::get<ServiceAssets>(); }},
        {QStringLiteral("ServiceAuth"), [] { di::get<ServiceAuth>(); }},
        {QStringLiteral("ServiceDishImages"), [] { di::get<ServiceDishImages>(); }},
        {QStringLiteral("ServiceDisplayScale"), [] { di::get<ServiceDisplayScale>(); }},
        {QStringLiteral("ServiceLinkBringUp"), [] { di::get<ServiceLinkBringUp>(); }},
        {QStringLiteral("ServiceLogSender"), [] { di::get<ServiceLogSender>(); }},
        {QStringLiteral("ServicePayloads"), [] { di::get<ServicePayloads>(); }},
        {QStringLiteral("ServiceQuorelBuildConfig"), [] { di::get<ServiceQuorelBuildConfig>(); }},
        {QStringLiteral("ServiceQuorelDebug"), [] { di::get<ServiceQuorelDebug>(); }},
        {QStringLiteral("ServiceQuorelDesign"), [] { di::get<ServiceQuorelDesign>(); }},
        {QStringLiteral("ServiceReconnectManager"), [] { di::get<ServiceReconnectManager>(); }},
        {QStringLiteral("ServiceTerminals"), [] { di::get<ServiceTerminals>(); }},
        {QStringLiteral("ToolsClipboard"), [] { di::get<ToolsClipboard>(); }},
        {QStringLiteral("ToolsEventBus"), [] { di::get<ToolsEventBus>(); }},
        {QStringLiteral("ToolsFigma"), [] { di::get<ToolsFigma>(); }},
        {QStringLiteral("ToolsFlushbar"), [] { di::get<ToolsFlushbar>(); }},
        {QStringLiteral("ToolsNavigator"), [] { di::get<ToolsNavigator>(); }},
        {QStringLiteral("ToolsStorage"), [] { di::get<ToolsStorage>(); }},
    };
    return lookups;
}

// The names in `di::get<Name>` of the view models' and views' sources. The log outputs are
// looked up only when registered (the log screen shows what there is), and `T` is a template's.
std::set<QString> namesLookedUpByTheViews()
{
    static const QRegularExpression lookup(QStringLiteral(R"(di::get<(\w+)>)"));
    std::set<QString> names;
    for (const char *folder : {"app/viewmodels", "views"}) {
        QDirIterator files(QStringLiteral(GUEST_SCREEN_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                qFatal("cannot read %s", qPrintable(file.fileName()));
            }
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = lookup.globalMatch(text); it.hasNext();) {
                names.insert(it.next().captured(1));
            }
        }
    }
    for (const char *guarded : {"T", "LimitedConsoleOutput", "LimitedFileOutput"}) {
        names.erase(QString::fromLatin1(guarded));
    }
    return names;
}

} // namespace

// The tests' worlds are the program's wiring: the registration functions of the layers, with
// only the edges replaced.
class TestProgramWiring : public QObject {
    Q_OBJECT

private slots:
    void everyServiceTheViewsLookUpResolves_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(viewLookups().size()); ++i) {
            QTest::newRow(qPrintable(viewLookups()[i].first)) << i;
        }
    }

    // In a world of the registration functions, the settings and the test's edges alone.
    void everyServiceTheViewsLookUpResolves()
    {
        QFETCH(int, index);
        TestEnvironment env;
        ServiceRegistry::instance().registerSingleton<Config>(std::make_shared<ConfigProduct>());
        registerProgramWiring();
        try {
            viewLookups()[index].second();
        } catch (const std::logic_error &error) {
            QFAIL(error.what());
        }
    }

    // The table above holds every service the views look up.
    void theTableHoldsEveryLookupOfTheViews()
    {
        std::set<QString> table;
        for (const auto &lookup : viewLookups()) {
            table.insert(lookup.first);
        }
        const std::set<QString> looked = namesLookedUpByTheViews();
        QVERIFY(!looked.empty());
        for (const QString &name : looked) {
            QVERIFY2(table.count(name) == 1, qPrintable(name + QStringLiteral(" is looked up by the views")));
        }
    }

    // The views' world reads the stored settings the program's wiring reads: the standard-design
    // switch and the dish images' fetch bound.
    void theViewsWorldReadsTheStoredSwitches()
    {
        TestEnvironment env;
        {
            ToolsStorage stored;
            QCoro::waitFor(stored.init());
            stored.putBool(QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig"), true);
            stored.putString(QStringLiteral("ServiceDishImages.keyConcurrentFetches"), QStringLiteral("3"));
            stored.sync();
        }
        registerViewServices();
        QVERIFY(di::get<ServiceQuorelDesign>()->isUseDefaultConfig());
        QCOMPARE(di::get<ServiceDishImages>()->concurrentFetches(), 3);
    }
};

GS_TEST_GUILESS_MAIN(TestProgramWiring)
#include "test_program_wiring.moc"
