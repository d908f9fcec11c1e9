/*
 * Checks how ServiceAppContext stores the current context, announces changes and hides images that
 * failed to load. For each test, init builds a new service on its own event bus and attaches two
 * observers, one to the contextChanged signal and one to the bus event; the tests then call the
 * service and compare its getters with what the observers recorded. The counters are read right
 * after each call with no event loop in between, so the tests rely on delivery during the call
 * itself.
 */
#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "model_test_helpers.h"
#include "test_main.h"

#include <QtTest>

#include <memory>

class TestServiceAppContext : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void holdsNothingAtFirst();
    void setContextStoresBeforePosting();
    void everyContextReplacesThePrevious();
    void clearDropsTheContextAndTellsTheScreen();
    void clearWithoutContextPostsNothing();

    void addsFailedImageOnce_data();
    void addsFailedImageOnce();
    void failedImagesOutliveTheContext();

    void greetingImagesWithoutFailed_data();
    void greetingImagesWithoutFailed();
    void promotionsWithoutFailedImages_data();
    void promotionsWithoutFailedImages();
    void noPromotionsWithoutOrder();

private:
    AppContext contextWith(const QStringList &images, const QStringList &promotionImages) const;
    // Reduces promotions to their image addresses, so that the results can be compared with the
    // plain lists in the test rows.
    QStringList promotionImages(const QList<Promotion> &promotions) const;

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<ServiceAppContext> m_service;
    EventSubscription m_subscription;
    // Bus events received since init.
    int m_events = 0;
    // Signals seen; every change is announced once as a signal and once on the bus.
    int m_signals = 0;
    // What a subscriber found in the service when the event arrived.
    QList<std::optional<AppContext>> m_seen;
};

// Qt Test runs this before every test function and every data row, so neither a context nor a
// failed image carries over from one row to the next.
void TestServiceAppContext::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    auto bus = std::make_shared<ToolsEventBus>();
    m_service = std::make_unique<ServiceAppContext>(bus);
    // One test object serves the whole run, so what the observers recorded has to be reset by
    // hand.
    m_events = 0;
    m_signals = 0;
    m_seen.clear();
    // This connection needs no cleanup of its own: it ends when the service that sends the signal
    // is destroyed.
    QObject::connect(m_service.get(), &ServiceAppContext::contextChanged, [this] { ++m_signals; });
    // The handler reads the service at the moment of delivery, so m_seen shows whether the new
    // state was already stored when the event went out.
    m_subscription = EventSubscription(bus->subscribe<EventAppContextChanged>([this](const EventAppContextChanged &) {
        ++m_events;
        m_seen.append(m_service->appContext());
    }));
}

void TestServiceAppContext::cleanup()
{
    // The subscription goes first because its handler uses m_service; the environment, created
    // first, goes last.
    m_subscription.reset();
    m_service.reset();
    m_environment.reset();
}

// Builds a context with the given greeting images and one promotion per address in the second
// list. An empty address gives a promotion without an image.
AppContext TestServiceAppContext::contextWith(const QStringList &images, const QStringList &promotionImages) const
{
    AppContext context;
    context.greetingPromoImages = images;
    Order order;
    int index = 0;
    for (const QString &url : promotionImages) {
        Promotion promotion;
        // The index is raised before use, so names count from 1.
        promotion.name = QStringLiteral("Акция %1").arg(++index);
        promotion.imageUrl = url;
        order.loyalty.promotions.append(promotion);
    }
    // The order is set even when there are no promotions; a test that needs a context without an
    // order has to reset it.
    context.order = order;
    return context;
}

QStringList TestServiceAppContext::promotionImages(const QList<Promotion> &promotions) const
{
    QStringList urls;
    for (const Promotion &promotion : promotions) {
        urls.append(promotion.imageUrl);
    }
    return urls;
}

void TestServiceAppContext::holdsNothingAtFirst()
{
    QVERIFY(!m_service->appContext().has_value());
    QVERIFY(m_service->failedImageUrls().isEmpty());
    QVERIFY(m_service->getGreetingPromoImages().isEmpty());
    QVERIFY(m_service->getPromotions().isEmpty());
    // Subscribing and calling the getters announce nothing by themselves.
    QCOMPARE(m_events, 0);
}

void TestServiceAppContext::setContextStoresBeforePosting()
{
    const AppContext context = AppContext::fromJson(modelFixture(QStringLiteral("app_context_full.json")));
    m_service->setContext(context);
    QCOMPARE(m_events, 1);
    // Had the event gone out before the context was stored, the handler would have recorded an
    // empty value here.
    QVERIFY(m_seen.at(0) == context);
    QVERIFY(m_service->appContext() == context);
}

void TestServiceAppContext::everyContextReplacesThePrevious()
{
    AppContext first;
    first.currentIikoScreen = QStringLiteral("OrderEditScreen");
    AppContext second;
    second.currentIikoScreen = QStringLiteral("OrderPayScreen");
    m_service->setContext(first);
    m_service->setContext(second);
    // The same context again is still announced: the POS sent it.
    m_service->setContext(second);
    // Three calls give three events although the last two contexts are equal: the service does not
    // compare the new context with the old one to skip an announcement.
    QCOMPARE(m_events, 3);
    QCOMPARE(m_signals, 3);
    QVERIFY(m_seen.at(0) == first);
    QVERIFY(m_seen.at(1) == second);
    QVERIFY(m_service->appContext()->isPaymentScreen());
}

void TestServiceAppContext::clearDropsTheContextAndTellsTheScreen()
{
    // The context has a greeting image, so the empty list checked after clear comes from the
    // clearing and not from missing data.
    m_service->setContext(contextWith({QStringLiteral("https://cdn.example.ru/a.jpg")}, {}));
    m_service->clear();
    QVERIFY(!m_service->appContext().has_value());
    QVERIFY(m_service->getGreetingPromoImages().isEmpty());
    QCOMPARE(m_events, 2);
    // Entry 0 belongs to setContext and entry 1 to clear; the latter is empty, so the context was
    // already gone when the event arrived.
    QVERIFY(!m_seen.at(1).has_value());
}

void TestServiceAppContext::clearWithoutContextPostsNothing()
{
    m_service->clear();
    QCOMPARE(m_events, 0);
    // A default AppContext still counts as a context. It is announced once when set and once when
    // cleared, and the second clear adds nothing, which makes two in total.
    m_service->setContext(AppContext());
    m_service->clear();
    m_service->clear();
    QCOMPARE(m_events, 2);
    QCOMPARE(m_signals, 2);
}

// The results column has one value per added address: true when it was newly recorded, false when
// it was refused.
void TestServiceAppContext::addsFailedImageOnce_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QList<bool>>("results");
    QTest::addColumn<QStringList>("failed");

    const QString a = QStringLiteral("https://cdn.example.ru/promo/a.png");
    const QString b = QStringLiteral("https://cdn.example.ru/promo/b.png");
    QTest::newRow("one") << QStringList{a} << QList<bool>{true} << QStringList{a};
    QTest::newRow("twice the same") << QStringList{a, a} << QList<bool>{true, false} << QStringList{a};
    // Adding b, a, b gives true, true, false and the list b, a: a repeat neither moves an entry
    // nor adds a second one.
    QTest::newRow("in the order they failed")
        << QStringList{b, a, b} << QList<bool>{true, true, false} << QStringList{b, a};
    QTest::newRow("empty address is no image") << QStringList{QString(), a} << QList<bool>{false, true}
                                               << QStringList{a};
}

void TestServiceAppContext::addsFailedImageOnce()
{
    QFETCH(QStringList, added);
    QFETCH(QList<bool>, results);
    QFETCH(QStringList, failed);
    QList<bool> actual;
    for (const QString &url : added) {
        // No context is set in this test, so failures can be recorded before any context arrives.
        actual.append(m_service->addFailedImageUrl(url));
    }
    QCOMPARE(actual, results);
    QCOMPARE(m_service->failedImageUrls(), failed);
    // The caller decides when the screen is rebuilt.
    QCOMPARE(m_events, 0);
    QCOMPARE(m_signals, 0);
}

// The failed list belongs to the service and not to the context. Neither clear nor a new context
// empties it, so the same address stays hidden when it is sent again.
void TestServiceAppContext::failedImagesOutliveTheContext()
{
    const QString url = QStringLiteral("https://cdn.example.ru/promo/a.png");
    m_service->setContext(contextWith({url}, {url}));
    m_service->addFailedImageUrl(url);
    m_service->clear();
    m_service->setContext(contextWith({url}, {url}));
    QCOMPARE(m_service->failedImageUrls(), QStringList{url});
    QVERIFY(m_service->getGreetingPromoImages().isEmpty());
    QVERIFY(m_service->getPromotions().isEmpty());
}

void TestServiceAppContext::greetingImagesWithoutFailed_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("shown");

    const QString a = QStringLiteral("https://cdn.example.ru/promo/plov.jpg");
    const QString b = QStringLiteral("https://cdn.example.ru/promo/lagman.jpg");
    const QString c = QStringLiteral("https://cdn.example.ru/promo/chak-chak.jpg");
    QTest::newRow("nothing failed") << QStringList{a, b, c} << QStringList{} << QStringList{a, b, c};
    QTest::newRow("middle one failed") << QStringList{a, b, c} << QStringList{b} << QStringList{a, c};
    // A failed address that the context does not use has no effect on the result.
    QTest::newRow("failed image not in this context") << QStringList{a, c} << QStringList{b} << QStringList{a, c};
    // Filtering goes by address and not by position: with a failed, the list a, b, a shrinks to b.
    QTest::newRow("repeated image dropped everywhere") << QStringList{a, b, a} << QStringList{a} << QStringList{b};
    QTest::newRow("all failed") << QStringList{a, b} << QStringList{b, a} << QStringList{};
    QTest::newRow("no images") << QStringList{} << QStringList{a} << QStringList{};
}

void TestServiceAppContext::greetingImagesWithoutFailed()
{
    QFETCH(QStringList, images);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, shown);
    m_service->setContext(contextWith(images, {}));
    for (const QString &url : failed) {
        // The failures come after setContext, so the getter has to apply them to a context already
        // stored, without it being set again.
        m_service->addFailedImageUrl(url);
    }
    QCOMPARE(m_service->getGreetingPromoImages(), shown);
    // The context itself is never changed.
    QCOMPARE(m_service->appContext()->greetingPromoImages, images);
}

void TestServiceAppContext::promotionsWithoutFailedImages_data()
{
    QTest::addColumn<QStringList>("promotionImages");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("shown");

    const QString a = QStringLiteral("https://cdn.example.ru/promo/second-plov.png");
    const QString b = QStringLiteral("https://cdn.example.ru/promo/dessert.png");
    QTest::newRow("nothing failed") << QStringList{a, b} << QStringList{} << QStringList{a, b};
    QTest::newRow("first failed") << QStringList{a, b} << QStringList{a} << QStringList{b};
    // The expected list holds one empty string and is not an empty list. A promotion without an
    // image cannot be filtered out, because addFailedImageUrl refuses empty addresses.
    QTest::newRow("promotion without image stays") << QStringList{QString(), b} << QStringList{b}
                                                   << QStringList{QString()};
}

void TestServiceAppContext::promotionsWithoutFailedImages()
{
    QFETCH(QStringList, promotionImages);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, shown);
    m_service->setContext(contextWith({}, promotionImages));
    for (const QString &url : failed) {
        m_service->addFailedImageUrl(url);
    }
    // The explicit this is needed because the fetched variable promotionImages hides the method of
    // the same name.
    QCOMPARE(this->promotionImages(m_service->getPromotions()), shown);
    // The stored order keeps all its promotions; only the list returned by getPromotions is
    // shortened.
    QCOMPARE(m_service->appContext()->order->loyalty.promotions.size(), promotionImages.size());
}

void TestServiceAppContext::noPromotionsWithoutOrder()
{
    AppContext context = contextWith({}, {QStringLiteral("https://cdn.example.ru/promo/a.png")});
    // contextWith has set an order with a promotion, so it is removed here to check that the
    // getter copes with a context that has none.
    context.order.reset();
    m_service->setContext(context);
    QVERIFY(m_service->getPromotions().isEmpty());
}

// As the test class is defined in this source file, its moc output has to be included after it.
GS_TEST_GUILESS_MAIN(TestServiceAppContext)
#include "test_service_app_context.moc"
