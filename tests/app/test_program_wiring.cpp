#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/services/service_dish_images.h"
#include "app/viewmodels/dialog_connect_state.h"
#include "app/viewmodels/dialog_settings_pin_state.h"
#include "app/viewmodels/screen_debug_data_state.h"
#include "app/viewmodels/screen_debug_state.h"
#include "app/viewmodels/screen_logs_state.h"
#include "app/viewmodels/view_model_factory.h"
#include "app/viewmodels/view_services.h"
#include "configs/config_product.h"
#include "program_wiring.h"
#include "support/di/service_registry.h"
#include "support/storage/tools_storage.h"
#include "test_main.h"
#include "test_support.h"
#include "view_world.h"

#include <boost/pfr.hpp>

#include <QFile>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <type_traits>

namespace {

// The factory's products: every invokable that takes the owner and returns an object.
QList<QMetaMethod> factoryProducts()
{
    QList<QMetaMethod> products;
    const QMetaObject &meta = ViewModelFactory::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Method && method.parameterCount() == 1
            && method.parameterMetaType(0) == QMetaType::fromType<QObject *>()
            && (method.returnMetaType().flags() & QMetaType::PointerToQObject)) {
            products.append(method);
        }
    }
    return products;
}

QString readModuleFile(const QString &name)
{
    QFile file(QStringLiteral(GUEST_SCREEN_QML_MODULE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(file.fileName()));
    }
    return QString::fromUtf8(file.readAll());
}

// The singletons of the module GuestScreen, by their QML names: the C++ ones as the type
// registrar lists them, the QML ones as the module's qmldir does.
QStringList moduleSingletons()
{
    QStringList names;
    const QString types = readModuleFile(QStringLiteral("guest_screen_views.qmltypes"));
    static const QRegularExpression component(QStringLiteral("\\n    Component \\{\\n(.*?)\\n    \\}"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression exported(QStringLiteral("exports: \\[\"GuestScreen/(\\w+) "));
    for (auto it = component.globalMatch(types); it.hasNext();) {
        const QString body = it.next().captured(1);
        const auto name = exported.match(body);
        if (body.contains(QStringLiteral("isSingleton: true")) && name.hasMatch()) {
            names.append(name.captured(1));
        }
    }
    static const QRegularExpression qmlSingleton(QStringLiteral("^singleton (\\w+) "), QRegularExpression::MultilineOption);
    for (auto it = qmlSingleton.globalMatch(readModuleFile(QStringLiteral("qmldir"))); it.hasNext();) {
        names.append(it.next().captured(1));
    }
    return names;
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
// only the edges replaced. Here the wiring alone makes every view model, every QML singleton and
// every service the views are given.
class TestProgramWiring : public QObject {
    Q_OBJECT

private slots:
    void everyViewModelIsMadeOnTheWiring_data()
    {
        QTest::addColumn<int>("index");
        const QList<QMetaMethod> products = factoryProducts();
        QVERIFY(products.size() >= 14);
        for (int i = 0; i < products.size(); ++i) {
            QTest::newRow(products[i].name().constData()) << i;
        }
    }

    // What QML shows, made by the factory QML asks (the singleton "ViewModels").
    void everyViewModelIsMadeOnTheWiring()
    {
        QFETCH(int, index);
        TestEnvironment env;
        registerWiring();
        const QMetaMethod product = factoryProducts()[index];
        QObject owner;
        QObject *made = nullptr;
        try {
            QVERIFY(product.invoke(di::get<ViewModelFactory>().get(), Qt::DirectConnection,
                                   QGenericReturnArgument(product.typeName(), &made), Q_ARG(QObject *, &owner)));
        } catch (const std::logic_error &error) {
            QFAIL(error.what());
        }
        QVERIFY(made);
        QCOMPARE(made->parent(), &owner);
        QCOMPARE(QByteArray(made->metaObject()->className()) + '*', QByteArray(product.typeName()));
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
            ScreenDebugDataState data{DebugPayload(QStringLiteral("wiring"))};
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
        QVERIFY(names.contains(QStringLiteral("ViewModels")));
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
        // The module as the program imports it, QML files included.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQml\nimport GuestScreen\nQtObject { readonly property var read: %1 }\n")
                              .arg(name)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Singleton.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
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
