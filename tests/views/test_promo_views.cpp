/*
 * Loads the home screen with a chosen number of dishes and promotions and checks the promotion bar
 * through the object names and properties of its QML items. Each test registers the services and
 * applies a design before it creates the scene, then publishes the order through ServiceAppContext
 * and lets the scene animate until the bar has settled.
 */
#include "qml_scene.h"
#include "view_world.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Appends the entries to the order of the fixture, so anything already in those lists would add to
// the counts given in the rows.
void showLists(int dishes, int promotions)
{
    AppContext context = contextFixture(QStringLiteral("order_open.json"));
    for (int i = 1; i <= dishes; ++i) {
        Recommendation dish;
        dish.name = QStringLiteral("Блюдо %1").arg(i);
        dish.price = Decimal::parse(QStringLiteral("100"));
        context.order->loyalty.recommendations.append(dish);
    }
    for (int i = 1; i <= promotions; ++i) {
        Promotion promotion;
        promotion.name = QStringLiteral("Акция %1").arg(i);
        context.order->loyalty.promotions.append(promotion);
    }
    di::get<ServiceAppContext>()->setContext(context);
}

} // namespace

// The promotion bar in the real home screen: which pages it holds, whether it swipes, and what
// its indicator shows.
class TestPromoViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }

    void barAndIndicator_data()
    {
        QTest::addColumn<int>("dishes");
        QTest::addColumn<int>("promotions");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("swipes");
        QTest::addColumn<int>("dots");
        QTest::addColumn<QString>("counter");
        QTest::newRow("nothing to show") << 0 << 0 << false << false << 0 << "";
        // A single page leaves nothing to swipe to, so the indicator stays hidden too.
        QTest::newRow("one promotion") << 0 << 1 << true << false << 0 << "";
        // Dishes go four to a page and promotions one to a page: 5 dishes make 2 pages, and 2
        // promotions bring the total to 4 dots.
        QTest::newRow("five dishes and two promotions") << 5 << 2 << true << true << 4 << "";
        // 8 dishes make 2 pages and 4 promotions make 4 more. For these 6 pages the counter
        // replaces the dots.
        QTest::newRow("six pages") << 8 << 4 << true << true << 0 << "1 / 6";
    }

    void barAndIndicator()
    {
        QFETCH(int, dishes);
        QFETCH(int, promotions);
        QFETCH(bool, shown);
        QFETCH(bool, swipes);
        QFETCH(int, dots);
        QFETCH(QString, counter);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"));
        QmlScene scene(QSize(1024, 768));
        showLists(dishes, promotions);
        scene.animate(300);

        QCOMPARE(!scene.findVisible(QStringLiteral("widgetPromoBar")).isEmpty(), shown);
        // Without a bar there is no pager or indicator to look up.
        if (!shown) {
            return;
        }
        QQuickItem *pager = scene.find(QStringLiteral("promoPager"));
        QVERIFY(pager);
        QCOMPARE(pager->property("interactive").toBool(), swipes);
        QQuickItem *indicator = scene.find(QStringLiteral("widgetSliderIndicator"));
        QVERIFY(indicator);
        QCOMPARE(QmlScene::isShown(indicator), dots > 0 || !counter.isEmpty());
        QQuickItem *dotRow = scene.find(QStringLiteral("indicatorDots"));
        // One child of the row is not a dot, so 5 children mean 4 dots. A hidden row counts as
        // none.
        QCOMPARE(QmlScene::isShown(dotRow) ? int(dotRow->childItems().size()) - 1 : 0, dots);
        QQuickItem *counterText = scene.find(QStringLiteral("indicatorCounter"));
        QCOMPARE(QmlScene::isShown(counterText) ? counterText->property("text").toString() : QString(), counter);
    }

    // The first page stands on the bottom of the left panel, 20.h above its edge.
    void barStandsOnThePanelBottom()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("classic"));
        QmlScene scene(QSize(1024, 768));
        showLists(4, 1);
        scene.animate(300);
        QQuickItem *pager = scene.find(QStringLiteral("promoPager"));
        QVERIFY(pager);
        // The pager's own rectangle starts at 0,0, so it is mapped to scene coordinates before it
        // is compared with the window.
        const QRectF rect = pager->mapRectToScene(QRectF(0, 0, pager->width(), pager->height()));
        QCOMPARE(rect.width(), 500.0);
        QCOMPARE(rect.bottom(), 768.0 - 20.0);
        // A width of 500 centred in the 540 px panel leaves 20 px on each side.
        QCOMPARE(rect.center().x(), 540.0 / 2);
    }
};

GS_TEST_MAIN(TestPromoViews)
#include "test_promo_views.moc"
