/*
 * Exercises the service registry through its three kinds of registration: a ready instance, one
 * created on first lookup, and a factory called for each lookup. Types are registered on the one
 * shared instance and looked up through di::get, and init() empties that instance before each
 * test. Small local services record what happens to them: one counts its creations, others write
 * to a shared list when disposed of. The disposal test reads the order and the completeness of the
 * work from that list.
 */
#include "support/di/service_registry.h"

#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTimer>
#include <QtTest>

#include <stdexcept>

namespace {
struct Counter {
    // Counts constructions across the whole program, so init() has to set it back to zero for the
    // counts in the tests to hold.
    static inline int created = 0;
    int id = ++created;
};
// Has no onDispose(), so it also shows that disposal accepts a service without one.
struct OtherService {};

// Services that note their disposal: plain, awaited (it suspends on the way), failing, and one
// that is registered but never created.
QStringList disposed;
struct PlainService {
    void onDispose() { disposed << QStringLiteral("plain"); }
};
struct AwaitedService {
    // The suspension between the two notes shows whether the registry waits: without waiting,
    // "awaited:end" would be absent when the list is compared.
    QCoro::Task<> onDispose()
    {
        disposed << QStringLiteral("awaited:start");
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        disposed << QStringLiteral("awaited:end");
    }
};
struct FailingService {
    void onDispose()
    {
        // Noted before the throw, so the list shows that the service was reached.
        disposed << QStringLiteral("failing");
        throw std::runtime_error("dispose failed");
    }
};
struct UnusedService {
    void onDispose() { disposed << QStringLiteral("unused"); }
};
} // namespace

class TestServiceRegistry : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ServiceRegistry::instance().reset();
        Counter::created = 0;
    }

    void singletonIsTheInstanceHandedOver()
    {
        auto instance = std::make_shared<Counter>();
        ServiceRegistry::instance().registerSingleton<Counter>(instance);
        QCOMPARE(di::get<Counter>().get(), instance.get());
        QCOMPARE(di::get<Counter>().get(), instance.get());
    }

    void lazySingletonIsCreatedOnFirstLookupOnly()
    {
        ServiceRegistry::instance().registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        // Registration alone must not run the factory.
        QCOMPARE(Counter::created, 0);
        auto first = di::get<Counter>();
        auto second = di::get<Counter>();
        QCOMPARE(Counter::created, 1);
        QCOMPARE(first.get(), second.get());
    }

    void factoryMakesANewInstanceEachLookup()
    {
        ServiceRegistry::instance().registerFactory<Counter>([] { return std::make_shared<Counter>(); });
        // Both temporary pointers live until the end of the expression, so the second object
        // cannot reuse the address of the first and look equal to it.
        QVERIFY(di::get<Counter>().get() != di::get<Counter>().get());
        QCOMPARE(Counter::created, 2);
    }

    void factoryWithParametersPassesBothArguments()
    {
        // The first template argument is the service type, the others are the argument types. With
        // 3 and "ab" the factory repeats the text three times.
        ServiceRegistry::instance().registerFactoryParam<QString, int, QString>(
            [](int n, QString text) { return std::make_shared<QString>(text.repeated(n)); });
        const auto made = di::get<QString, int, QString>(3, QStringLiteral("ab"));
        QCOMPARE(*made, QStringLiteral("ababab"));
    }

    void unregisterThenRegisterUnderAnotherKind()
    {
        auto &registry = ServiceRegistry::instance();
        registry.registerFactory<Counter>([] { return std::make_shared<Counter>(); });
        registry.unregister<Counter>();
        QVERIFY(!registry.isRegistered<Counter>());
        registry.registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        // Two equal pointers show that the lazy kind is in force; the earlier factory would have
        // made two objects.
        QCOMPARE(di::get<Counter>().get(), di::get<Counter>().get());
    }

    void lookupOfAnUnregisteredTypeIsAProgrammingError()
    {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, di::get<OtherService>());
    }

    void lazyFactoryMayRegisterOtherTypes()
    {
        auto &registry = ServiceRegistry::instance();
        // The factory runs in the middle of a lookup and adds an entry to the same registry, so
        // the lookup must withstand a change of its table while it is creating the service.
        registry.registerLazySingleton<Counter>([&registry] {
            registry.registerSingleton<OtherService>(std::make_shared<OtherService>());
            return std::make_shared<Counter>();
        });
        auto first = di::get<Counter>();
        QVERIFY(registry.isRegistered<OtherService>());
        QCOMPARE(di::get<Counter>().get(), first.get());
    }

    void cycleIsReportedNotRecursedForever()
    {
        // The factory asks for the very type being created. The lookup has to notice this and
        // throw, or it would recurse until the stack ran out.
        ServiceRegistry::instance().registerLazySingleton<Counter>([] {
            di::get<Counter>();
            return std::make_shared<Counter>();
        });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, di::get<Counter>());
    }

    // Disposal runs in the reverse order of creation (not of registration), waits for each
    // service to the end, goes on past a failure, skips what was never created, and runs once.
    void disposeAllGoesInReverseOrderOfCreation()
    {
        auto &registry = ServiceRegistry::instance();
        disposed.clear();
        registry.registerLazySingleton<PlainService>([] { return std::make_shared<PlainService>(); });
        registry.registerLazySingleton<AwaitedService>([] { return std::make_shared<AwaitedService>(); });
        registry.registerLazySingleton<FailingService>([] { return std::make_shared<FailingService>(); });
        registry.registerLazySingleton<UnusedService>([] { return std::make_shared<UnusedService>(); });
        registry.registerSingleton<OtherService>(std::make_shared<OtherService>());
        // Creation order is awaited, plain, failing, while registration began with plain.
        // Reversing each gives a different list, so the test tells the two orders apart.
        di::get<AwaitedService>();
        di::get<PlainService>();
        di::get<FailingService>();

        waitTask(registry.disposeAll());
        // The failing service was created last and goes first, so the entries after it prove that
        // its exception did not stop the rest.
        QCOMPARE(disposed, (QStringList{"failing", "plain", "awaited:start", "awaited:end"}));
        waitTask(registry.disposeAll());
        // Still four entries: the second call disposed of nothing again.
        QCOMPARE(disposed.size(), 4);
    }

    void supportNameReachesTheSameRegistry()
    {
        ServiceRegistry::instance().registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        // Both namespaces must return the same object; separate registries could not do so.
        QCOMPARE(support_di::get<Counter>().get(), di::get<Counter>().get());
    }
};

GS_TEST_GUILESS_MAIN(TestServiceRegistry)
#include "test_service_registry.moc"
