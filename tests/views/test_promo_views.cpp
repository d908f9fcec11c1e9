#include "previews/design_check.h"
#include "core/tools/tools_color.h"
#include "views/promo/promo_name_item.h"
#include "views/promo/widget_promo_model.h"
#include "qml_scene.h"
#include "view_world.h"
#include "test_main.h"

#include <QQuickWindow>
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

// A client with a greeting message, or (no promotion, dishes only) in the recommendations mode:
// both draw the tall client card above the bar.
void showTallClientCard(bool recommendationsMode)
{
    AppContext context = contextFixture(QStringLiteral("order_open.json"));
    context.order->loyalty.clientGreetingMessage =
        recommendationsMode ? QString() : QStringLiteral("Рады видеть вас снова! Сегодня двойные баллы");
    for (int i = 1; i <= 3; ++i) {
        Recommendation dish;
        dish.name = QStringLiteral("Блюдо %1").arg(i);
        dish.price = Decimal::parse(QStringLiteral("100"));
        context.order->loyalty.recommendations.append(dish);
    }
    if (!recommendationsMode) {
        Promotion promotion;
        promotion.name = QStringLiteral("Вторая пицца в подарок");
        context.order->loyalty.promotions.append(promotion);
    }
    di::get<ServiceAppContext>()->setContext(context);
}

// The big order's recommended dishes: a long name of two lines, weights in grams and
// millilitres; `count` of them, with a promotion (the short client card and the bar's full
// height) or without (the recommendations mode: the tall card over a low bar).
void showDishCards(int count, bool withPromotion)
{
    struct Dish {
        const char *name;
        const char *price;
        const char *weight;
        const char *unit;
    };
    const Dish dishes[] = {{"Плов чайханский", "450", "300", "г"},
                           {"Лагман с говядиной и овощами по-домашнему", "520", "400", "г"},
                           {"Самса", "120", "90", "г"},
                           {"Чай зелёный", "250", "600", "мл"}};
    AppContext context = contextFixture(QStringLiteral("order_open.json"));
    context.order->loyalty.clientGreetingMessage.clear();
    for (int i = 0; i < count; ++i) {
        Recommendation dish;
        dish.name = QString::fromUtf8(dishes[i % 4].name);
        dish.price = Decimal::parse(QString::fromLatin1(dishes[i % 4].price));
        dish.weight = Decimal::parse(QString::fromLatin1(dishes[i % 4].weight));
        dish.weightType = QString::fromUtf8(dishes[i % 4].unit);
        context.order->loyalty.recommendations.append(dish);
    }
    if (withPromotion) {
        Promotion promotion;
        promotion.name = QStringLiteral("Акция");
        context.order->loyalty.promotions.append(promotion);
    }
    di::get<ServiceAppContext>()->setContext(context);
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The promotion bar in the real home screen: which pages it holds, whether it swipes, and what
// its indicator shows.
class TestPromoViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }
    // A binding loop leaves a layout to whichever evaluation came last.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected"))); }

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

    // A dish card's weight and price are 12u, as its name starts: u comes from the card's width
    // in window pixels, so no font factor goes on top of it.
    void dishCardRowIsTwelveUnits_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
                QTest::addRow("%s-%dx%d", preset, size.width(), size.height()) << QString::fromLatin1(preset) << size;
            }
        }
    }

    void dishCardRowIsTwelveUnits()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        for (int i = 1; i <= 4; ++i) {
            Recommendation dish;
            dish.name = QStringLiteral("Чай");
            dish.price = Decimal::parse(QStringLiteral("250"));
            dish.weight = Decimal::parse(QStringLiteral("300"));
            dish.weightType = QStringLiteral("г");
            context.order->loyalty.recommendations.append(dish);
        }
        // With a promotion the client card is the short one, and the bar has its full size.
        Promotion promotion;
        promotion.name = QStringLiteral("Акция");
        context.order->loyalty.promotions.append(promotion);
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        const QList<QQuickItem *> cards = scene.findVisible(QStringLiteral("widgetRecommendation"));
        QVERIFY(!cards.isEmpty());
        for (QQuickItem *card : cards) {
            const double unit = card->width() / 176;
            for (const char *name : {"dishPrice", "dishWeight"}) {
                auto *text = card->findChild<QQuickItem *>(QString::fromLatin1(name));
                QVERIFY(text);
                const QFont font = text->property("font").value<QFont>();
                const double shown = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
                QVERIFY2(std::abs(shown - 12 * unit) <= 1,
                         qPrintable(QStringLiteral("%1 at %2 px, 12u is %3").arg(QString::fromLatin1(name)).arg(shown).arg(12 * unit)));
            }
        }
    }

    // Every text of a dish card is whole and stands clear of the others (the weight, the price and
    // its sign side by side, the name's lines above them), in every preset and size, on the full
    // bar and on the low one under the tall client card, four cards to a page or one alone; and
    // none is smaller than a guest can read: a bar too low for two rows of readable cards shows
    // one row.
    void dishCardTextsAreWholeAndReadable_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("dishes");
        QTest::addColumn<bool>("withPromotion");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(768, 768)}) {
                for (const int dishes : {4, 1}) {
                    for (const bool promotion : {true, false}) {
                        QTest::addRow("%s-%dx%d-%d-%s", preset, size.width(), size.height(), dishes,
                                      promotion ? "full bar" : "low bar")
                            << QString::fromLatin1(preset) << size << dishes << promotion;
                    }
                }
            }
        }
    }

    void dishCardTextsAreWholeAndReadable()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        QFETCH(int, dishes);
        QFETCH(bool, withPromotion);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        showDishCards(dishes, withPromotion);
        scene.animate(300);

        const QList<QQuickItem *> cards = scene.findVisible(QStringLiteral("widgetRecommendation"));
        QVERIFY(!cards.isEmpty());
        QList<QRectF> cardRects;
        for (QQuickItem *card : cards) {
            cardRects.append(sceneRect(card));
            for (const char *name : {"dishName", "dishWeight", "dishPrice", "dishCurrency"}) {
                auto *text = card->findChild<QQuickItem *>(QString::fromLatin1(name));
                QVERIFY2(text, name);
                const QFont font = text->property("font").value<QFont>();
                QVERIFY2(font.pixelSize() >= 10, qPrintable(QStringLiteral("%1 at %2 px").arg(QString::fromLatin1(name)).arg(font.pixelSize())));
            }
        }
        DesignCheck check(scene.window()->contentItem(), size, [&scene] { return scene.grab(); });
        QStringList faults;
        for (const DesignFinding &finding : check.findings()) {
            const bool onACard = std::any_of(cardRects.cbegin(), cardRects.cend(),
                                             [&finding](const QRectF &card) { return card.intersects(QRectF(finding.rect)); });
            if (finding.kind != DesignFinding::Kind::Contrast && onACard) {
                faults.append(finding.line());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Under the tall client card five dishes go two to a page (three pages), and the bar opens at
    // the first of them, as it does with four to a page.
    void lowBarCutsTwoToAPageFromTheFirst()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        showDishCards(5, false);
        scene.animate(300);
        QQuickItem *bar = scene.find(QStringLiteral("widgetPromoBar"));
        QVERIFY(bar);
        auto *model = bar->property("model").value<QObject *>();
        QVERIFY(model);
        QCOMPARE(model->property("dishRows").toInt(), 1);
        QCOMPARE(model->property("pageCount").toInt(), 3);
        QCOMPARE(model->property("currentIndex").toInt(), 0);
    }

    // A promotion card's tags can be read in every preset and theme on the preset's stub: a
    // label whose key does not read on its chip takes the text key that does, and modern's
    // frames over the picture stand on a fill (CB552A on the photo's red was 1.23:1).
    void promotionTagsStandOut_data()
    {
        addEveryLookRows();
    }

    void promotionTagsStandOut()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        const QSize size(1024, 768);
        QmlScene scene(size);
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        context.order->loyalty.clientGreetingMessage.clear();
        Promotion promotion;
        promotion.name = QStringLiteral("Скидка 20% на плов");
        promotion.tags = QStringList{QStringLiteral("Акция"), QStringLiteral("До 31.12")};
        context.order->loyalty.promotions.append(promotion);
        di::get<ServiceAppContext>()->setContext(context);
        QVERIFY(QTest::qWaitFor([&] {
            scene.animate(100);
            return !scene.picturesLoading();
        }));
        scene.animate(300);
        QQuickItem *tags = scene.findVisible(QStringLiteral("promoTags")).value(0);
        QVERIFY(tags);
        const QRectF tagsRect = sceneRect(tags);
        DesignCheck check(scene.window()->contentItem(), size, [&scene] { return scene.grab(); });
        QStringList faults;
        int labels = 0;
        for (const DesignFinding &finding : check.findings()) {
            if (finding.kind != DesignFinding::Kind::Contrast || !tagsRect.intersects(QRectF(finding.rect))) {
                continue;
            }
            ++labels;
            const QString ratio = finding.detail.section(QLatin1Char(' '), 3, 3).section(QLatin1Char(':'), 0, 0);
            if (ratio.toDouble() < 3.0) {
                faults.append(finding.line());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A promotion name under a promo code of its own line shows every line of the name, in
    // every preset and size: the code's line is not one of the name's.
    void promoCodeLeavesTheNameWhole_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(768, 768)}) {
                QTest::addRow("%s-%dx%d", preset, size.width(), size.height()) << QString::fromLatin1(preset) << size;
            }
        }
    }

    void promoCodeLeavesTheNameWhole()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        Promotion promotion;
        promotion.name = QStringLiteral("!code!ПИЦЦА2!code! Вторая пицца в подарок");
        context.order->loyalty.promotions.append(promotion);
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QQuickItem *name = scene.find(QStringLiteral("widgetPromoName"));
        QVERIFY(QmlScene::isShown(name));
        QQuickItem *text = name->childItems().value(0);
        QVERIFY(text);
        QVERIFY(text->property("fontSize").toDouble() > 0);
        QVERIFY2(text->property("complete").toBool(), qPrintable(QStringLiteral("%1 px in %2 x %3").arg(text->property("fontSize").toDouble()).arg(text->width()).arg(text->height())));
    }

    // On the preset's own stub (a promotion without an image) every piece of the name can be
    // seen: basic's promo code in "general" (FF1E1E) on its red stub (FA1D1D) takes another key.
    void promoCodeCanBeSeenOnTheStub_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        // Basic draws its stub bare under the name, at the top of the card.
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("basic-%s", theme) << QStringLiteral("basic") << QString::fromLatin1(theme);
        }
    }

    void promoCodeCanBeSeenOnTheStub()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        QmlScene scene(QSize(1024, 768));
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        Promotion promotion;
        promotion.name = QStringLiteral("!code!ПИЦЦА2!code! Вторая пицца в подарок");
        context.order->loyalty.promotions.append(promotion);
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QQuickItem *name = scene.find(QStringLiteral("widgetPromoName"));
        QVERIFY(QmlScene::isShown(name));
        QQuickItem *text = name->childItems().value(0);
        const QColor surface = WidgetPromoModel(viewServices()).stubTopColor();
        QVERIFY(surface.isValid());
        // The code's line: the first line of the name, inside the item's overflow margin.
        const double size = text->property("fontSize").toDouble();
        const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QImage picture = scene.grab();
        int seen = 0;
        // The middle of the first line's glyphs, clear of the line below.
        const double top = box.top() + PromoNameItem::kOverflow;
        for (int y = int(top + 0.3 * size); y < int(top + 0.6 * size); ++y) {
            for (int x = int(box.left()); x < int(box.right()); ++x) {
                seen += ToolsColor::contrast(picture.pixelColor(x, y), surface) >= 3 ? 1 : 0;
            }
        }
        // A word of glyphs is hundreds of pixels.
        QVERIFY2(seen > 200, qPrintable(QStringLiteral("%1 pixels stand out from %2").arg(seen).arg(surface.name())));
    }

    // Under the tall client card (a greeting message, or the recommendations mode) the bar is
    // lower than its designed page: the page shrinks into the bar and leaves the card whole.
    void barLeavesATallCardWhole_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("recommendationsMode");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(768, 768)}) {
                for (const bool mode : {false, true}) {
                    QTest::addRow("%s-%dx%d-%s", preset, size.width(), size.height(),
                                  mode ? "recommendations" : "greeting")
                        << QString::fromLatin1(preset) << size << mode;
                }
            }
        }
    }

    void barLeavesATallCardWhole()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        QFETCH(bool, recommendationsMode);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        showTallClientCard(recommendationsMode);
        scene.animate(300);

        QQuickItem *card = scene.find(QStringLiteral("homeGreetingCard"));
        QQuickItem *pager = scene.find(QStringLiteral("promoPager"));
        QQuickItem *panel = scene.find(QStringLiteral("leftPanel"));
        QVERIFY(card && pager && panel);
        const double gap = 20 * size.height() / 768.0;
        QCOMPARE(card->height(), 416 * size.height() / 768.0);
        const QRectF page = sceneRect(pager);
        const QRectF cardBox = sceneRect(card);
        QVERIFY2(page.top() >= cardBox.bottom() + gap - 0.5,
                 qPrintable(QStringLiteral("the page starts at %1, the card ends at %2").arg(page.top()).arg(cardBox.bottom())));
        QVERIFY(page.bottom() <= sceneRect(panel).bottom() - gap + 0.5);
        QVERIFY(page.height() > 0);
        QCOMPARE(page.width(), page.height());
    }
};

GS_TEST_MAIN(TestPromoViews)
#include "test_promo_views.moc"
