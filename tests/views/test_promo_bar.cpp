/*
 * Qt Test cases for the promo bar: how dishes and promotions are cut into pages, the arithmetic of
 * the looping swipe, the timed advance on a virtual clock, the slide indicator and the dish card.
 * The paging cases call PromoBarPages with plain numbers and need no environment. Cases that build
 * a model go in a fixed order: TestEnvironment, registerViewServices, then the lists or the
 * design, and only then the model. Lists reach the bar through the context held by
 * ServiceAppContext, so a test changes them by setting a whole new context, even while a bar is
 * alive.
 */
#include "core/tools/promo_bar_pages.h"
#include "core/tools/tools_color.h"
#include "views/promo/widget_promo_bar_model.h"
#include "views/recommendation/widget_recommendation_model.h"
#include "views/widgets/widget_slider_indicator_model.h"
#include "view_world.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Sets only the name. The other fields keep their defaults, so two dishes of the same number can
// be compared as equal, which dishRows relies on.
Recommendation dish(int number)
{
    Recommendation recommendation;
    recommendation.name = QStringLiteral("d%1").arg(number);
    return recommendation;
}

// The "p" prefix keeps promotions apart from dishes in the text that describe() builds.
Promotion promotion(int number)
{
    Promotion promo;
    promo.name = QStringLiteral("p%1").arg(number);
    return promo;
}

// Pages written as "d1 d2|d3|p1": dishes of a page joined by blanks, pages by "|".
QString describe(const QList<PromoBarPage> &pages)
{
    QStringList result;
    for (const PromoBarPage &page : pages) {
        // A promotion takes the page for itself: its name is the whole entry, and dishes on the
        // same page would not be shown.
        if (page.promotion) {
            result.append(page.promotion->name);
            continue;
        }
        QStringList names;
        for (const Recommendation &recommendation : page.dishes) {
            names.append(recommendation.name);
        }
        result.append(names.join(QLatin1Char(' ')));
    }
    return result.join(QLatin1Char('|'));
}

// Replaces the whole context with one new order holding d1, d2... and p1, p2... Needs
// registerViewServices() to have run, because it fetches ServiceAppContext from the container.
void setLists(int dishes, int promotions)
{
    AppContext context;
    context.orderOpened = true;
    Order order;
    for (int i = 1; i <= dishes; ++i) {
        order.loyalty.recommendations.append(dish(i));
    }
    for (int i = 1; i <= promotions; ++i) {
        order.loyalty.promotions.append(promotion(i));
    }
    // The order is copied into the context here, so it has to be filled before this line.
    context.order = order;
    di::get<ServiceAppContext>()->setContext(context);
}

using Step = std::optional<int>;

} // namespace

// The tick rows carry optional integers through QVariant, which needs a metatype. The macro
// specialises a Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Step)

class TestPromoBar : public QObject {
    Q_OBJECT

private slots:
    // Dishes come first, four to a page with the rest on a last short page; then each promotion
    // gets a page of its own. Nine dishes and one promotion give 4 + 4 + 1 dishes and p1, four
    // pages in all.
    void pageGrouping_data()
    {
        QTest::addColumn<int>("dishes");
        QTest::addColumn<int>("promotions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << 0 << 0 << "";
        QTest::newRow("one promotion") << 0 << 1 << "p1";
        QTest::newRow("five dishes, two promotions") << 5 << 2 << "d1 d2 d3 d4|d5|p1|p2";
        QTest::newRow("four dishes make one page") << 4 << 0 << "d1 d2 d3 d4";
        QTest::newRow("nine dishes") << 9 << 1 << "d1 d2 d3 d4|d5 d6 d7 d8|d9|p1";
        QTest::newRow("promotions only") << 0 << 3 << "p1|p2|p3";
    }

    void pageGrouping()
    {
        QFETCH(int, dishes);
        QFETCH(int, promotions);
        QList<Recommendation> recommendations;
        for (int i = 1; i <= dishes; ++i) {
            recommendations.append(dish(i));
        }
        QList<Promotion> promos;
        for (int i = 1; i <= promotions; ++i) {
            promos.append(promotion(i));
        }
        // QTEST compares with the named column of the current row, so the column type must match
        // the type of the value.
        QTEST(describe(PromoBarPages::build(recommendations, promos)), "expected");
    }

    // From two pages on, the view is given 1000 rounds and starts ten rounds in, so the user can
    // swipe back from the start. With four pages that is page 40 of 4000, and 40 % 4 = 0 shows the
    // first page. One page gets neither.
    void startPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("viewPages");
        QTest::newRow("no pages") << 0 << 0 << 0;
        QTest::newRow("one page cannot be swiped") << 1 << 0 << 1;
        QTest::newRow("two pages") << 2 << 20 << 2000;
        QTest::newRow("four pages") << 4 << 40 << 4000;
    }

    void startPages()
    {
        QFETCH(int, count);
        QTEST(PromoBarPages::startPage(count), "startPage");
        QTEST(PromoBarPages::viewPages(count), "viewPages");
    }

    // A page greater than the count is first brought back by its remainder: 40 of 4 jumps to 0 and
    // moves to 1, 5 of 4 jumps to 1 and moves to 2. Page 4 of 4 is not yet past, so it goes on to
    // 5 without a jump. An empty Step in an expected column means that no such move is made.
    void ticks_data()
    {
        QTest::addColumn<Step>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<Step>("jumpTo");
        QTest::addColumn<Step>("animateTo");
        QTest::newRow("the first tick from the start page") << Step(40) << 4 << Step(0) << Step(1);
        QTest::newRow("within the first round") << Step(2) << 4 << Step() << Step(3);
        QTest::newRow("at n itself no jump") << Step(4) << 4 << Step() << Step(5);
        QTest::newRow("past n") << Step(5) << 4 << Step(1) << Step(2);
        QTest::newRow("unknown page counts as 0") << Step() << 3 << Step() << Step(1);
        QTest::newRow("one page stays") << Step(0) << 1 << Step() << Step();
        QTest::newRow("no pages") << Step() << 0 << Step() << Step();
    }

    void ticks()
    {
        QFETCH(Step, page);
        QFETCH(int, count);
        const PromoBarStep step = PromoBarPages::tick(page, count);
        QTEST(step.jumpTo, "jumpTo");
        QTEST(step.animateTo, "animateTo");
    }

    // The position is rounded to the nearest page, a half going down, and then taken modulo the
    // count: 41.51 becomes 42, and 42 % 4 = 2; 43.6 becomes 44, which wraps to 0. A count of 0 has
    // to give 0 rather than divide by it.
    void currentIndex_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("on a page") << 41.0 << 4 << 1;
        QTest::newRow("exactly a half rounds down") << 41.5 << 4 << 1;
        QTest::newRow("past a half") << 41.51 << 4 << 2;
        QTest::newRow("before a half") << 40.49 << 4 << 0;
        QTest::newRow("wraps") << 43.6 << 4 << 0;
        QTest::newRow("no pages") << 3.0 << 0 << 0;
    }

    void currentIndex()
    {
        QFETCH(double, position);
        QFETCH(int, count);
        QTEST(PromoBarPages::indexAt(position, count), "index");
    }

    void dishRows()
    {
        const auto rows = PromoBarPages::rows({dish(1), dish(2), dish(3)});
        // A failed QCOMPARE returns from the test, so the size is checked before the rows are
        // indexed.
        QCOMPARE(rows.size(), 2);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(rows[0], (QList<Recommendation>{dish(1), dish(2)}));
        QCOMPARE(rows[1], (QList<Recommendation>{dish(3)}));
    }

    // The bar on the virtual clock: it opens at page 10n, and every 6 seconds jumps back into the
    // first round when past it and moves on by one; a page change restarts the 6 seconds.
    void autoAdvance()
    {
        // Declared first and so destroyed last, after the bar and the spies.
        TestEnvironment env;
        registerViewServices();
        // Five dishes make two pages and two promotions two more, hence the count of 4 and the
        // start at 40.
        setLists(5, 2);
        WidgetPromoBarModel bar(viewServices());
        QSignalSpy jumps(&bar, &WidgetPromoBarModel::jumpTo);
        QSignalSpy moves(&bar, &WidgetPromoBarModel::animateTo);
        QCOMPARE(bar.pageCount(), 4);
        QCOMPARE(bar.viewPage(), 40);
        QCOMPARE(bar.currentIndex(), 0);

        // One millisecond short of the interval, to pin the exact moment of the first tick.
        env.clock().advance(std::chrono::milliseconds(5999));
        QCOMPARE(moves.size(), 0);
        env.clock().advance(std::chrono::milliseconds(1));
        QCOMPARE(jumps.size(), 1);
        // Page 40 is past 4, so the tick jumps to 0, which shows the same page, before it moves on
        // to 1.
        QCOMPARE(jumps.first().first().toInt(), 0);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().first().toInt(), 1);

        // The view moves half way, then arrives: the index follows, the timer starts again.
        env.clock().advance(std::chrono::seconds(3));
        // The test plays the view here and reports positions itself; 0.5 still counts as page 0
        // because a half rounds down.
        bar.setPosition(0.5);
        QCOMPARE(bar.currentIndex(), 0);
        bar.setPosition(1);
        QCOMPARE(bar.currentIndex(), 1);
        // Eight seconds have now passed since the last tick, but only five since the page change,
        // so no move is due until the sixth.
        env.clock().advance(std::chrono::seconds(5));
        QCOMPARE(moves.size(), 1);
        env.clock().advance(std::chrono::seconds(1));
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.last().first().toInt(), 2);
        // Page 1 lies within the first round, so the second tick moved to 2 without another jump.
        QCOMPARE(jumps.size(), 1);

        // New lists keep the position.
        setLists(9, 2);
        // Nine dishes fill three pages and the promotions two. The bar stays on page 1 instead of
        // starting again at 50.
        QCOMPARE(bar.pageCount(), 5);
        QCOMPARE(bar.viewPage(), 1);
        QCOMPARE(bar.currentIndex(), 1);
    }

    // With one page there is nothing to turn to: 30 seconds cover five intervals without a move,
    // and swiping is off.
    void singlePage()
    {
        TestEnvironment env;
        registerViewServices();
        setLists(0, 1);
        WidgetPromoBarModel bar(viewServices());
        QSignalSpy moves(&bar, &WidgetPromoBarModel::animateTo);
        QCOMPARE(bar.pageCount(), 1);
        QCOMPARE(bar.viewPages(), 1);
        QVERIFY(!bar.interactive());
        QVERIFY(bar.singlePromotion());
        env.clock().advance(std::chrono::seconds(30));
        QCOMPARE(moves.size(), 0);

        // The lists empty while the timer runs: nothing moves, nothing breaks.
        setLists(0, 0);
        QCOMPARE(bar.pageCount(), 0);
        // A position reported when no pages are left takes the index calculation through a count
        // of 0.
        bar.setPosition(3.0);
        env.clock().advance(std::chrono::seconds(30));
        QCOMPARE(moves.size(), 0);
    }

    // No indicator below two pages, dots for two to five, a counter from six on. The index counts
    // from 0 and the text from 1, so index 2 of 8 reads "3 / 8". The text is built even where the
    // mode is None, as "1 / 0" shows.
    void indicatorModes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<WidgetSliderIndicatorModel::Mode>("mode");
        QTest::addColumn<QString>("counter");
        QTest::newRow("no pages") << 0 << 0 << WidgetSliderIndicatorModel::Mode::None << "1 / 0";
        QTest::newRow("one page") << 1 << 0 << WidgetSliderIndicatorModel::Mode::None << "1 / 1";
        QTest::newRow("two pages") << 2 << 1 << WidgetSliderIndicatorModel::Mode::Dots << "2 / 2";
        QTest::newRow("five pages") << 5 << 0 << WidgetSliderIndicatorModel::Mode::Dots << "1 / 5";
        QTest::newRow("six pages") << 6 << 0 << WidgetSliderIndicatorModel::Mode::Counter << "1 / 6";
        QTest::newRow("eight pages") << 8 << 2 << WidgetSliderIndicatorModel::Mode::Counter << "3 / 8";
    }

    void indicatorModes()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        // The rows for five and six pages sit on either side of the default limit and have to
        // change with it.
        QTEST(WidgetSliderIndicatorModel::modeFor(count, WidgetSliderIndicatorModel::defaultDotLimit), "mode");
        QTEST(WidgetSliderIndicatorModel::counterTextFor(index, count), "counter");
    }

    // The indicator's looks where the presets and themes differ.
    void indicatorLooks_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        // "box" and "ring" hold colour keys to be looked up in the design, not colours; an empty
        // ring stands for transparent.
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("otherDot");
        QTest::addColumn<QString>("ring");
        QTest::newRow("basic light") << "basic" << "light" << "basic_3" << 12.0 << 10.0 << "secondary";
        QTest::newRow("basic dark") << "basic" << "dark" << "basic_1" << 12.0 << 10.0 << "light";
        QTest::newRow("classic") << "classic" << "dark" << "basic_3" << 0.0 << 10.0 << "";
        QTest::newRow("modern light") << "modern" << "light" << "plain_1" << 0.0 << 6.0 << "basic_2";
        QTest::newRow("modern dark") << "modern" << "dark" << "basic_1" << 0.0 << 6.0 << "basic_3";
    }

    void indicatorLooks()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QString, box);
        QFETCH(QString, ring);
        TestEnvironment env;
        registerViewServices();
        // The design is applied before the indicator is built, so the model starts out with the
        // look under test.
        applyDesign(Json{{"preset", preset.toStdString()}, {"color_theme", theme.toStdString()}});
        WidgetSliderIndicatorModel indicator(viewServices());
        indicator.setCount(3);
        // Expected colours come from the same design service, so the test pins which key is used
        // and not the colour behind it.
        const ServiceQuorelDesign &design = *di::get<ServiceQuorelDesign>();
        QCOMPARE(indicator.boxColor(), design.color(box));
        QTEST(indicator.boxRadius(), "radius");
        QTEST(indicator.otherDotSize(), "otherDot");
        QCOMPARE(indicator.otherDotRingColor(), ring.isEmpty() ? QColor(Qt::transparent) : design.color(ring));
    }

    // A weight of 0 drops the number but keeps the blank and the unit; without a unit, no blank is
    // added. Thousands in a price are split by a no-break space, and 99.50 keeps its last zero.
    void dishTexts_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("weightType");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("weightText");
        QTest::addColumn<QString>("priceText");
        QTest::newRow("weight 0 keeps the unit") << "0" << u"г"_qs << "1490" << u" г"_qs << u"1\u00A0490"_qs;
        QTest::newRow("weight 300 г") << "300" << u"г"_qs << "350" << u"300 г"_qs << u"350"_qs;
        QTest::newRow("no unit") << "250" << "" << "99.50" << "250" << "99.50";
        QTest::newRow("nothing") << "0" << "" << "0" << "" << "0";
    }

    void dishTexts()
    {
        QFETCH(QString, weight);
        QFETCH(QString, weightType);
        QFETCH(QString, price);
        TestEnvironment env;
        registerViewServices();
        Recommendation recommendation;
        recommendation.name = u"Сет от 1 200 ₽"_qs;
        recommendation.weight = Decimal::parse(weight);
        recommendation.weightType = weightType;
        recommendation.price = Decimal::parse(price);
        const QVariantMap texts = WidgetRecommendationModel::texts(recommendation, di::get<Config>()->currencySign());
        QTEST(texts.value("weight").toString(), "weightText");
        QTEST(texts.value("price").toString(), "priceText");
        QCOMPARE(texts.value("currency").toString(), u"\u00A0₽"_qs);
        // The name is put in capitals, and the blanks inside the number and before the currency
        // sign become no-break ones, so "1 200 ₽" cannot be split across lines. The other blanks
        // stay ordinary.
        QCOMPARE(texts.value("name").toString(), u"СЕТ ОТ 1\u00A0200\u00A0₽"_qs);
    }

    // Every text of a dish card can be read on the card, in every preset and theme (the modern
    // dark card is white, where its light text keys could not be read).
    void dishCardTextsReadable_data()
    {
        // Has to supply the "preset" and "theme" columns that the test fetches.
        addEveryLookRows();
    }

    void dishCardTextsReadable()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        WidgetRecommendationModel card(viewServices());
        card.setCardWidth(176);
        card.setDish(QVariantMap{{"name", u"Самса"_qs}, {"price", 120}, {"weight", 90}, {"weightType", u"г"_qs}});
        const QColor surface = card.cardColor();
        // Each text is paired with its name only so that a failure can say which one it was.
        for (const auto &[name, style] : {std::pair{"name", card.nameStyle()}, std::pair{"weight", card.weightStyle()},
                                          std::pair{"price", card.priceStyle()}, std::pair{"currency", card.currencyStyle()}}) {
            const double ratio = ToolsColor::contrast(style.colorOrInvalid(), surface);
            // The three strings are filled in by one arg() call and the ratio by a second, which
            // takes the remaining %4. The first text below 3 ends the row.
            QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                                .arg(QString::fromLatin1(name), style.colorOrInvalid().name(),
                                                     surface.name()).arg(ratio, 0, 'f', 2)));
        }
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file and
// its meta-object code needs to see the class.
GS_TEST_MAIN(TestPromoBar)
#include "test_promo_bar.moc"
