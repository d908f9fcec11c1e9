#include "quorel/services/service_quorel_design.h"
#include "core/services/service_dish_images.h"
#include "views/service/dialog_connect_state.h"
#include "views/service/dialog_settings_pin_state.h"
#include "views/debug/screen_debug_data_state.h"
#include "views/debug/screen_debug_state.h"
#include "views/service/screen_logs_state.h"
#include "views/order/widget_order_model.h"
#include "views/view_services.h"
#include "configs/config_product.h"
#include "program_wiring.h"
#include "support/di/service_registry.h"
#include "support/storage/tools_storage.h"
#include "test_main.h"
#include "test_support.h"
#include "view_world.h"

#include <boost/pfr.hpp>

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <type_traits>

namespace {

QString readModuleFile(const QString &name)
{
    QFile file(QStringLiteral(GUEST_SCREEN_QML_MODULE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(file.fileName()));
    }
    return QString::fromUtf8(file.readAll());
}

// The C++ types of the module GuestScreen, by their QML names, as the type registrar lists them:
// the singletons, and the types QML creates.
struct ModuleTypes {
    QStringList singletons;
    QStringList creatable;
};

ModuleTypes moduleTypes()
{
    ModuleTypes types;
    const QString text = readModuleFile(QStringLiteral("guest_screen_views.qmltypes"));
    static const QRegularExpression component(QStringLiteral("\\n    Component \\{\\n(.*?)\\n    \\}"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression exported(QStringLiteral("exports: \\[\"GuestScreen/(\\w+) "));
    for (auto it = component.globalMatch(text); it.hasNext();) {
        const QString body = it.next().captured(1);
        const auto name = exported.match(body);
        if (!name.hasMatch()) {
            continue;
        }
        if (body.contains(QStringLiteral("isSingleton: true"))) {
            types.singletons.append(name.captured(1));
        } else if (!body.contains(QStringLiteral("isCreatable: false"))) {
            types.creatable.append(name.captured(1));
        }
    }
    return types;
}

// The singletons of the module: the C++ ones and the QML ones of its qmldir.
QStringList moduleSingletons()
{
    QStringList names = moduleTypes().singletons;
    static const QRegularExpression qmlSingleton(QStringLiteral("^singleton (\\w+) "), QRegularExpression::MultilineOption);
    for (auto it = qmlSingleton.globalMatch(readModuleFile(QStringLiteral("qmldir"))); it.hasNext();) {
        names.append(it.next().captured(1));
    }
    return names;
}

// `qml`, made in an engine that imports the module as the program does.
std::unique_ptr<QObject> made(QQmlEngine &engine, const QString &qml, QString *errors)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/test/Wiring.qml")));
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}

// The program's wiring with the settings and no edge replaced.
void registerWiring()
{
    ServiceRegistry::instance().registerSingleton<Config>(std::make_shared<ConfigProduct>());
    registerProgramWiring();
}

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Whether the view service `service` gives an instance; a function of another kind is only
// asked whether it is set.
template <class Service>
bool resolves(const Service &service)
{
    if (!service) {
        return false;
    }
    if constexpr (std::is_invocable_v<Service>) {
        using Result = std::invoke_result_t<Service>;
        if constexpr (IsSharedPtr<Result>::value) {
            return service() != nullptr;
        }
    }
    return true;
}

} // namespace

// The tests' worlds are the program's wiring: the registration functions of the layers, with
// only the edges replaced. Here the wiring alone makes every type QML creates, every route state,
// every QML singleton and every service the views are given.
class TestProgramWiring : public QObject {
    Q_OBJECT

private slots:
    void everyTypeQmlCreatesIsMadeOnTheWiring_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = moduleTypes().creatable;
        QVERIFY(names.contains(QStringLiteral("ScreenHomeState")));
        QVERIFY(names.contains(QStringLiteral("DishImage")));
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    // Every view model and item a view declares, made by QML as the view makes it: with the
    // services of its engine, given before any of its properties is set.
    void everyTypeQmlCreatesIsMadeOnTheWiring()
    {
        QFETCH(QString, name);
        TestEnvironment env;
        registerWiring();
        QQmlEngine engine;
        QString errors;
        try {
            const auto object =
                made(engine, QStringLiteral("import QtQuick\nimport GuestScreen\nItem { %1 { } }\n").arg(name), &errors);
            QVERIFY2(object, qPrintable(errors));
        } catch (const std::logic_error &error) {
            QFAIL(error.what());
        }
    }

    // A view model made by C++ takes the services in its constructor; one that no engine made
    // and got none is refused, not left without them.
    void aViewModelNoEngineMadeIsRefused()
    {
        TestEnvironment env;
        registerWiring();
        WidgetOrderModel order;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, order.classBegin());
        WidgetOrderModel given(viewServices());
        QVERIFY(given.summary());
    }

    // The dialogs' and pages' states, which their flows open with the views' services.
    void everyRouteStateIsMadeOnTheWiring()
    {
        TestEnvironment env;
        registerWiring();
        try {
            const ViewServices &services = viewServices();
            DialogConnectState connect(services);
            DialogSettingsPinState pin(services);
            ScreenDebugState debug(services, [] {});
            ScreenLogsState logs(services, {}, services.ringLines(), services.fileLines());
            ScreenDebugDataState data(DebugPayload(QStringLiteral("wiring")), services.clipboard());
        } catch (const std::logic_error &error) {
            QFAIL(error.what());
        }
    }

    // Every field of the views' services resolves on the wiring: a service added to them and
    // left out of registerViews, or not registered by any layer, fails here.
    void everyViewServiceResolves()
    {
        TestEnvironment env;
        registerWiring();
        const ViewServices &services = viewServices();
        int index = 0;
        try {
            boost::pfr::for_each_field(services, [&index](const auto &service) {
                QVERIFY2(resolves(service), qPrintable(QStringLiteral("field %1 of ViewServices").arg(index)));
                ++index;
            });
        } catch (const std::logic_error &error) {
            QFAIL(qPrintable(QStringLiteral("field %1 of ViewServices: %2").arg(index).arg(QString::fromUtf8(error.what()))));
        }
        QVERIFY(index > 0);
    }

    void everyQmlSingletonResolves_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = moduleSingletons();
        QVERIFY(names.contains(QStringLiteral("Views")));
        QVERIFY(names.contains(QStringLiteral("Design")));
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    // Every singleton of the module GuestScreen, as a view reads it.
    void everyQmlSingletonResolves()
    {
        QFETCH(QString, name);
        TestEnvironment env;
        registerWiring();
        QQmlEngine engine;
        QString errors;
        const auto object = made(
            engine, QStringLiteral("import QtQml\nimport GuestScreen\nQtObject { readonly property var read: %1 }\n").arg(name),
            &errors);
        QVERIFY2(object, qPrintable(errors));
        QVERIFY(object->property("read").value<QObject *>());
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

GS_TEST_MAIN(TestProgramWiring)
#include "test_program_wiring.moc"
