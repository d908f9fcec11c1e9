/*
 * The tests check how an order in the app context becomes what the order view shows.
 * OrderRowBuilder turns one order line into flat, typed rows; WidgetOrderModel joins the lines,
 * each with a line end, and refreshes rows, tiles and summary when the context or the design
 * changes; a separate controller finds the width of the price column. Expected fonts and colours
 * are written as design keys and looked up in the design service, so a test must register the
 * services and apply its design before it compares styles.
 */
#include "views/order/order_rows_model.h"
#include "views/singletons/prices_qml.h"
#include "views/order/order_row_builder.h"
#include "views/order/widget_order_item_price_width_controller.h"
#include "views/order/widget_order_model.h"
#include "views/order/widget_order_summary_model.h"
#include "view_world.h"

#include "support/json/json_node.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Expected amounts must use this character between groups of digits; in a failure message it looks
// just like an ordinary space.
const QString kNbsp = QStringLiteral("\u00A0");

// Reads the design in force at the time of the call, so call it after the design is applied. The
// name is copied into a QString first, so the temporary from qPrintable may be passed.
TextStyle style(const char *name)
{
    return di::get<ServiceQuorelDesign>()->textStyle(QString::fromLatin1(name));
}

// The document is kept in a local so that it is still alive while fromJson reads from its root.
OrderItem item(const QByteArray &json)
{
    const JsonDocument document = JsonDocument::parse(json);
    return OrderItem::fromJson(document.root());
}

using Row = OrderRowsModel::Row;

// Names instead of numbers, so that a failed comparison shows the order of rows in words. They
// come from Qt's meta-object data, so the Kind enum has to stay registered there.
QStringList kinds(const QList<Row> &rows)
{
    const QMetaEnum names = QMetaEnum::fromType<OrderRowsModel::Kind>();
    QStringList list;
    for (const Row &row : rows) {
        list.append(QString::fromLatin1(names.valueToKey(row.kind)));
    }
    return list;
}

// The rows of each line, its line end last.
QList<QList<Row>> splitLines(const QList<Row> &rows)
{
    // Starts with one open, empty line; each LineEnd is added to the current line and opens the
    // next. Product, Modifier, LineEnd, Product, LineEnd gives lines of three and two rows, and an
    // empty third.
    QList<QList<Row>> lines{{}};
    for (const Row &row : rows) {
        lines.last().append(row);
        if (row.kind == OrderRowsModel::LineEnd) {
            lines.append(QList<Row>());
        }
    }
    // Drops the line opened after the last LineEnd. Without rows it is the only one, so the result
    // is empty. Rows that follow the last LineEnd would be dropped with it, so pass whole lines.
    lines.removeLast();
    return lines;
}

} // namespace

// The order view: its lines, loyalty tiles and summary, by preset.
class TestOrderViewModels : public QObject {
    Q_OBJECT

private slots:
    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("caps");
        QTest::addColumn<QString>("shown");

        QTest::newRow("size in brackets") << "Пицца [30 см] " << true << "ПИЦЦА";
        QTest::newRow("caps off") << "Пицца [30 см] " << false << "Пицца";
        // Brackets that touch are both cut, and a name made of nothing else ends up empty instead
        // of falling back to the raw text.
        QTest::newRow("brackets only") << "[30 см][тонкое]" << true << "";
        // The spaces around the bracket go with it, so the two words join to "AB".
        QTest::newRow("bracket between words") << "A [x] B" << true << "AB";
        QTest::newRow("no brackets") << "  Чай зелёный " << true << "ЧАЙ ЗЕЛЁНЫЙ";
        // Only a closed pair is cut. Without a "]" the text stays as it is, bracket included.
        QTest::newRow("open bracket kept") << "Суп [дня" << true << "СУП [ДНЯ";
    }

    void displayName()
    {
        QFETCH(QString, name);
        QFETCH(bool, caps);
        QFETCH(QString, shown);
        TestEnvironment env;
        registerViewServices();
        // displayName takes only the name and finds the caps setting in the current design, so the
        // design must be set before the call.
        applyDesign(Json{{"preset", "basic"}, {"caps", caps}});
        QCOMPARE(OrderRowBuilder::displayName(name), shown);
    }

    void productQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one") << "1" << "";
        // The quantity is compared by value, not by its text, so 1.000 counts as one and shows
        // nothing.
        QTest::newRow("one with zeros") << "1.000" << "";
        QTest::newRow("two") << "2" << "2";
        // A fraction gets two decimals, so 0.5 becomes "0.50"; whole quantities get none.
        QTest::newRow("half") << "0.5" << "0.50";
        QTest::newRow("thousand") << "1000" << QStringLiteral("1\u00A0000");
    }

    void productQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, shown);
        // No environment or services are set up in this test, so this formatting must not come to
        // depend on the design or on a registered service.
        QCOMPARE(OrderRowBuilder::productQuantity(Decimal::parse(quantity)), shown);
    }

    void lineWithModifiers()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("classic"));
        // Worked out from the design as it is now, so this has to follow applyShippedDesign;
        // styles taken earlier would carry the colours of the previous design.
        const auto styles = OrderViewStyles::of(*di::get<ServiceQuorelDesign>(), di::get<Config>()->currencySign());
        // The numbers keep the possible prices apart: the dish is 2 x 450 = 900 and the meat 2 x
        // 150 = 300, so a price that took in the modifiers would read 1200.
        const OrderItem line = item(R"({"primary":{"name":"Плов [300 г]","quantity":2,"price":450,"cost":900,
            "modifiers":[{"name":"Двойная порция мяса","quantity":2,"price":150,"cost":300},
                         {"name":"Без лука","quantity":0,"price":0,"cost":0}]},
            "modifiers":[{"name":"Сахар","quantity":1,"price":0,"cost":0}]})");

        const QList<Row> rows = OrderRowBuilder::rows(line, true, styles);
        // One title serves both groups: the modifier of the line and the two of the product follow
        // it without a break.
        QCOMPARE(kinds(rows), QStringList({"Product", "ModifiersTitle", "Modifier", "Modifier", "Modifier"}));

        const Row product = rows.at(0);
        QCOMPARE(product.name, QStringLiteral("ПЛОВ"));
        QCOMPARE(product.quantity, QStringLiteral("2"));
        // The line's cost, not the product total with its modifiers.
        QCOMPARE(product.price, QStringLiteral("900"));
        QCOMPARE(product.currency, QStringLiteral(" \u20BD"));
        // True as the second argument of rows() marks the first line of the order, whose product
        // has no space above it. On other lines it is 12.
        QCOMPARE(product.spaceAbove, 0.0);
        QCOMPARE(product.nameStyle, style("small_2").withColor(designColor("basic_1")));
        QCOMPARE(product.priceStyle, style("small_2").withColor(designColor("basic_1")));

        const Row title = rows.at(1);
        QCOMPARE(title.title, QStringLiteral("Добавки"));
        QCOMPARE(title.indent, 20.0);
        QCOMPARE(title.lineColor, designColor("secondary"));
        QCOMPARE(title.lineThickness, 1.5);
        QCOMPARE(title.titleStyle, style("small").withColor(designColor("dark_1")));

        // The line's own modifiers first, then the product's.
        QCOMPARE(rows.at(2).name, QStringLiteral("САХАР"));
        // The first modifier stands 15 below the title, and those after it 12 below one another,
        // as row 3 shows.
        QCOMPARE(rows.at(2).spaceAbove, 15.0);
        QCOMPARE(rows.at(2).quantity, QStringLiteral("1"));
        // A free modifier that has a quantity still shows a bare "0", in the free colour. A paid
        // one gets a leading plus sign and the paid colour.
        QCOMPARE(rows.at(2).price, QStringLiteral("0"));
        QCOMPARE(rows.at(2).priceStyle.colorOrInvalid(), designColor("dark_1"));

        const Row paid = rows.at(3);
        QCOMPARE(paid.name, QStringLiteral("ДВОЙНАЯ ПОРЦИЯ МЯСА"));
        QCOMPARE(paid.spaceAbove, 12.0);
        QCOMPARE(paid.price, QStringLiteral("+ 300"));
        QCOMPARE(paid.priceStyle.colorOrInvalid(), designColor("tertiary"));
        // The currency sign keeps the product price style.
        QCOMPARE(paid.currencyStyle, product.priceStyle);

        // A modifier without quantity shows its name only.
        QCOMPARE(rows.at(4).showPrice, false);
        QCOMPARE(rows.at(4).price, QString());

        // The second argument marks the last line, which leaves nothing below it. Other lines
        // leave 34 when they have modifiers and 24 when they have none.
        QCOMPARE(OrderRowBuilder::spaceBelow(line, false), 34.0);
        QCOMPARE(OrderRowBuilder::spaceBelow(line, true), 0.0);
    }

    void modifierPricesByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("paidColor");
        QTest::addColumn<QString>("freeColor");
        QTest::addColumn<QString>("amountStyle");
        QTest::addColumn<QString>("textColor");

        // Basic gives paid and free modifiers one colour and sets its amounts in a font key of
        // their own; names are "small_2" in all three presets.
        QTest::newRow("basic") << "basic" << "dark_1" << "dark_1" << "g_small_2" << "basic_3";
        QTest::newRow("classic") << "classic" << "tertiary" << "dark_1" << "small_2" << "basic_1";
        QTest::newRow("modern") << "modern" << "tertiary" << "dark_1" << "small_2" << "basic_3";
    }

    void modifierPricesByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, paidColor);
        QFETCH(QString, freeColor);
        QFETCH(QString, amountStyle);
        QFETCH(QString, textColor);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset);
        const auto styles = OrderViewStyles::of(*di::get<ServiceQuorelDesign>(), di::get<Config>()->currencySign());
        QCOMPARE(styles.modifierPrice, style(qPrintable(amountStyle)).withColor(designColor(qPrintable(paidColor))));
        QCOMPARE(styles.modifierPriceFree, style(qPrintable(amountStyle)).withColor(designColor(qPrintable(freeColor))));
        // The quantity takes the font of the amounts but the colour of the name, so in basic it
        // differs from the name in font alone.
        QCOMPARE(styles.quantity, style(qPrintable(amountStyle)).withColor(designColor(qPrintable(textColor))));
        QCOMPARE(styles.name, style("small_2").withColor(designColor(qPrintable(textColor))));
    }

    void lineWithSecondHalf()
    {
        TestEnvironment env;
        registerViewServices();
        const auto styles = OrderViewStyles::of(*di::get<ServiceQuorelDesign>(), di::get<Config>()->currencySign());
        // Each half costs its share of the full price: 0.5 x 780 = 390 and 0.5 x 820 = 410. The
        // crust belongs to the line itself, not to a half.
        const OrderItem line = item(R"({"primary":{"name":"Маргарита [30 см]","quantity":0.5,"price":780,"cost":390,
            "modifiers":[{"name":"Базилик","quantity":1,"price":0,"cost":0}]},
            "secondary":{"name":"Пепперони","quantity":0.5,"price":820,"cost":410,
            "modifiers":[{"name":"Острый соус","quantity":1,"price":45.5,"cost":45.5}]},
            "modifiers":[{"name":"Сырный бортик","quantity":1,"price":120,"cost":120}]})");

        const QList<Row> rows = OrderRowBuilder::rows(line, false, styles);
        // Rows 0 to 2 head the line with its own modifiers, rows 4 to 6 are the primary half and
        // rows 8 to 10 the second, with the dividers at 3 and 7. The indexes below rely on this
        // layout.
        QCOMPARE(kinds(rows), QStringList({"Product", "ModifiersTitle", "Modifier", "Divider", "Product", "ModifiersTitle",
                                           "Modifier", "Divider", "Product", "ModifiersTitle", "Modifier"}));
        // First the primary's name only, with the line's own modifiers.
        QCOMPARE(rows.at(0).name, QStringLiteral("МАРГАРИТА"));
        // The heading shows no price, because each half shows its own further down.
        QCOMPARE(rows.at(0).showPrice, false);
        QCOMPARE(rows.at(0).spaceAbove, 12.0);
        QCOMPARE(rows.at(2).name, QStringLiteral("СЫРНЫЙ БОРТИК"));
        // Then both halves in full, indented, after dividers with 20 above and below.
        QCOMPARE(rows.at(3).indent, 20.0);
        QCOMPARE(rows.at(3).spaceAbove, 20.0);
        QCOMPARE(rows.at(4).indent, 20.0);
        // 32 is the 20 under the divider plus the 12 a product row has on a line that is not the
        // first. On the first line the 12 falls away and 20 is left.
        QCOMPARE(rows.at(4).spaceAbove, 32.0);
        QCOMPARE(rows.at(4).quantity, QStringLiteral("0.50"));
        QCOMPARE(rows.at(4).price, QStringLiteral("390"));
        // The title's own indent of 20 is added to the 20 of the half.
        QCOMPARE(rows.at(5).indent, 40.0);
        QCOMPARE(rows.at(6).name, QStringLiteral("БАЗИЛИК"));
        QCOMPARE(rows.at(8).name, QStringLiteral("ПЕППЕРОНИ"));
        QCOMPARE(rows.at(8).price, QStringLiteral("410"));
        // An amount with a fraction shows two decimals, a whole one such as 410 shows none.
        QCOMPARE(rows.at(10).price, QStringLiteral("+ 45.50"));
        QCOMPARE(OrderRowBuilder::spaceBelow(line, false), 34.0);

        // On the first line no product row has the space above it.
        const QList<Row> first = OrderRowBuilder::rows(line, true, styles);
        QCOMPARE(first.at(0).spaceAbove, 0.0);
        QCOMPARE(first.at(4).spaceAbove, 20.0);
    }

    void emptySecondHalfIsAnOrdinaryLine()
    {
        TestEnvironment env;
        registerViewServices();
        const OrderItem line = item(R"({"primary":{"name":"Суп","quantity":1,"price":300,"cost":300,
            "modifiers":[{"name":"Сметана","quantity":1,"price":40,"cost":40}]},
            "secondary":{"name":"","quantity":1,"price":0,"cost":0,"modifiers":[]},
            "modifiers":[]})");
        // The second half has a quantity but neither name nor cost and does not count as real. The
        // line is then built as usual, with no heading row and no dividers.
        QVERIFY(!OrderRowBuilder::hasRealSecondHalf(line));
        const QList<Row> rows = OrderRowBuilder::rows(line, true, OrderViewStyles::of(*di::get<ServiceQuorelDesign>(), di::get<Config>()->currencySign()));
        QCOMPARE(kinds(rows), QStringList({"Product", "ModifiersTitle", "Modifier"}));
        // A quantity of one is left blank, as productQuantity returns an empty text for it.
        QCOMPARE(rows.at(0).quantity, QString());
        QCOMPARE(rows.at(2).name, QStringLiteral("СМЕТАНА"));

        const OrderItem plain = item(R"({"primary":{"name":"Хлеб","quantity":1,"price":30,"cost":30}})");
        // No modifiers at all, hence 24 and not the 34 of the lines above.
        QCOMPARE(OrderRowBuilder::spaceBelow(plain, false), 24.0);
    }

    void noContextShowsAnEmptyOrder()
    {
        TestEnvironment env;
        registerViewServices();
        // No context has been stored, and the model still has to answer its getters: zero amounts,
        // a title without a number, and no rows.
        WidgetOrderModel order(viewServices());
        QCOMPARE(order.titleText(), QStringLiteral("ЗАКАЗ"));
        QCOMPARE(order.rows()->rowCount(), 0);
        QVERIFY(!order.showTiles());
        WidgetOrderSummaryModel *summary = order.summary();
        QCOMPARE(summary->costText(), QStringLiteral("0"));
        QCOMPARE(summary->discountValue(), 0.0);
        // The prefix belongs to a discount above zero; without one the view gets an empty text, so
        // the zero stands alone.
        QCOMPARE(summary->discountPrefix(), QString());
        QCOMPARE(summary->pointsText(), QStringLiteral("0"));
        QCOMPARE(summary->totalValue(), 0.0);
        QCOMPARE(summary->totalPrecision(), 0);
    }

    void contextFillsTheOrder()
    {
        TestEnvironment env;
        registerViewServices();
        // Built before the context arrives, so the values below come through the update and not
        // from construction.
        WidgetOrderModel order(viewServices());
        QSignalSpy refreshed(&order, &WidgetOrderModel::refreshed);
        di::get<ServiceAppContext>()->setContext(contextFixture(QStringLiteral("order_open.json")));

        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(order.titleText(), QStringLiteral("ЗАКАЗ 147"));
        // The model holds one flat list of rows; splitting it at the line ends lets the checks
        // address order lines by number.
        const QList<QList<Row>> lines = splitLines(order.rows()->rows());
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].first().name, QStringLiteral("ПЛОВ ЧАЙХАНСКИЙ"));
        QCOMPARE(lines[3].first().price, QStringLiteral("124") + kNbsp + QStringLiteral("500"));
        // Each line ends in the space below it and the divider to the next; the last in neither.
        QVERIFY(lines[0].last().divider);
        QCOMPARE(lines[0].last().spaceBelow, 34.0);
        QVERIFY(!lines[4].last().divider);
        QCOMPARE(lines[4].last().spaceBelow, 0.0);

        WidgetOrderSummaryModel *summary = order.summary();
        // The cost keeps its two decimals while the total shows none. In this fixture the total is
        // exactly 126825.00, so rounding has nothing to cut; the rounding itself is covered by the
        // summary rows further down.
        QCOMPARE(summary->costText(), QStringLiteral("127") + kNbsp + QStringLiteral("095.50"));
        QCOMPARE(summary->discountValue(), 150.0);
        QCOMPARE(summary->discountPrefix(), QStringLiteral("\u2014"));
        QCOMPARE(summary->pointsText(), QStringLiteral("120.50"));
        // 127095.50 - 150 - 120.50, rounded down.
        QCOMPARE(summary->totalValue(), 126825.0);
        QCOMPARE(summary->totalPrecision(), 0);
    }

    void anUpdateChangesOnlyTheLinesThatDiffer()
    {
        TestEnvironment env;
        registerViewServices();
        WidgetOrderModel order(viewServices());
        // The test keeps this context, edits it and sets it again, so two updates in a row differ
        // in known lines only.
        AppContext ctx = contextFixture(QStringLiteral("order_open.json"));
        di::get<ServiceAppContext>()->setContext(ctx);

        // The spies are created after the first context, so the rows inserted by that one are not
        // counted.
        QSignalSpy changed(order.rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(order.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(order.rows(), &QAbstractItemModel::rowsRemoved);
        // The cashier adds one more line: the last line's end gets its divider and space, and the
        // new line's rows are inserted; the other rows stay.
        const int before = order.rows()->rowCount();
        OrderItem extra = ctx.order->orderItems.last();
        extra.primary.name = QStringLiteral("Компот");
        ctx.order->orderItems.append(extra);
        di::get<ServiceAppContext>()->setContext(ctx);
        QCOMPARE(changed.size(), 1);
        // Row before - 1 is the line end of what was the last line. It alone changes, since its
        // divider and space depend on whether another line follows.
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), before - 1);
        QStringList roles;
        // Argument 2 of dataChanged lists the changed roles. They are turned into names and
        // sorted, so the comparison does not depend on the order in which the model reports them.
        for (int role : changed.first().at(2).value<QList<int>>()) {
            roles.append(QString::fromLatin1(order.rows()->roleNames().value(role)));
        }
        roles.sort();
        QCOMPARE(roles, QStringList({"divider", "spaceBelow"}));
        QCOMPARE(inserted.size(), 1);
        // Five lines have become six, and the model has grown by exactly the rows of the new line,
        // its line end included.
        QCOMPARE(order.rows()->rowCount(), before + splitLines(order.rows()->rows()).last().size());

        // The first three lines go: what follows moves up, and a row that now holds another kind
        // of row is removed and inserted anew rather than changed (a view would keep its old
        // delegate).
        const QList<Row> old = order.rows()->rows();
        // Cleared so that the counts below belong to the removal of the three lines alone.
        changed.clear();
        inserted.clear();
        removed.clear();
        ctx.order->orderItems.remove(0, 3);
        di::get<ServiceAppContext>()->setContext(ctx);
        QCOMPARE(splitLines(order.rows()->rows()).size(), 3);
        // Each changed row is compared with the row that had the same index before the update.
        // That works because rows are replaced in place and the surplus comes off the end, so
        // indexes do not shift in between.
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            const int row = signal.at(0).value<QModelIndex>().row();
            QCOMPARE(order.rows()->rows().at(row).kind, old.at(row).kind);
        }
        QVERIFY(!inserted.isEmpty());
        // Each replaced run gives one removal and one insertion. The list also gets shorter, which
        // adds one removal with no insertion to match.
        QCOMPARE(removed.size(), inserted.size() + 1);
    }

    void summary_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("totalText");
        QTest::addColumn<QString>("discountText");
        QTest::addColumn<QString>("pointsText");

        // Up lifts 1234.10 to 1235, None leaves it at 1234.10, and Down cuts 1234.90 to 1234. The
        // rounded totals have precision 0, the unrounded one precision 2.
        QTest::newRow("up") << "Up" << "1234.10" << "0" << 0.0 << 1235.0 << 0 << QStringLiteral("1\u00A0235 \u20BD")
                            << "0" << "0";
        QTest::newRow("none") << "None" << "1234.10" << "0" << 0.0 << 1234.1 << 2 << QStringLiteral("1\u00A0234.10 \u20BD")
                              << "0" << "0";
        QTest::newRow("down") << "Down" << "1234.90" << "0" << 0.0 << 1234.0 << 0 << QStringLiteral("1\u00A0234 \u20BD")
                              << "0" << "0";
        QTest::newRow("discount") << "Down" << "1000" << "150" << 0.0 << 850.0 << 0 << QStringLiteral("850 \u20BD")
                                  << QStringLiteral("\u2014150") << "0";
        // 1000 - 150.50 = 849.50. The discount's decimals follow its own value: "150.50" here, but
        // "150" in the row above.
        QTest::newRow("discount with kopecks") << "None" << "1000" << "150.50" << 0.0 << 849.5 << 2
                                               << QStringLiteral("849.50 \u20BD") << QStringLiteral("\u2014150.50") << "0";
        // Points are cut to two decimals, not rounded, before they are subtracted: 99.999 becomes
        // 99.99, and 1000 - 99.99 = 900.01. Rounding would give 100.00 and a total of 900.00.
        QTest::newRow("points cut") << "None" << "1000" << "0" << 99.999 << 900.01 << 2
                                    << QStringLiteral("900.01 \u20BD") << "0" << "99.99";
        QTest::newRow("no rule: down") << "" << "99.99" << "0" << 0.0 << 99.0 << 0 << QStringLiteral("99 \u20BD") << "0" << "0";
    }

    void summary()
    {
        QFETCH(QString, rule);
        QFETCH(QString, cost);
        QFETCH(QString, discount);
        QFETCH(double, points);
        QFETCH(double, total);
        QFETCH(int, precision);
        QFETCH(QString, totalText);
        QFETCH(QString, discountText);
        QFETCH(QString, pointsText);
        TestEnvironment env;
        registerViewServices();
        Json json = Json::object();
        // For the empty rule the key is left out altogether, so that row tests the default and not
        // a rule with an empty name.
        if (!rule.isEmpty()) {
            json["roundingRule"] = rule.toStdString();
        }
        json["order"]["orderItems"] = Json::array(
            {Json{{"primary", Json{{"name", "Сет"}, {"quantity", 1}, {"price", cost.toStdString()}, {"cost", cost.toStdString()}}}}});
        // The discount, like the prices, goes in as text and the points as a number, so reading
        // the context has to accept both forms.
        json["order"]["discountAmount"] = discount.toStdString();
        json["order"]["loyalty"]["orderPointsSpent"] = points;
        // Here the context is stored first and the model built afterwards, so the summary must
        // fill itself at construction, without an update signal.
        di::get<ServiceAppContext>()->setContext(AppContext::fromJson(json));
        WidgetOrderModel order(viewServices());
        WidgetOrderSummaryModel *summary = order.summary();

        QCOMPARE(summary->totalValue(), total);
        QCOMPARE(summary->totalPrecision(), precision);
        QCOMPARE(summary->totalValue(), total);
        // The text is formed from the summary's own value, precision, separator and currency, so a
        // right total with wrong decimals fails here as well.
        QCOMPARE(PricesQml::counterText(summary->totalValue(), summary->totalPrecision(), summary->totalSeparator(),
                                        QString(), summary->currencyText()),
                 totalText);
        // The discount is formatted without a currency sign, which has a style of its own in the
        // summary; the expected text therefore ends with the number. A zero discount reads "0"
        // with no dash.
        QCOMPARE(PricesQml::counterText(summary->discountValue(), summary->discountPrecision(),
                                        summary->discountSeparator(), summary->discountPrefix(), QString()),
                 discountText);
        QCOMPARE(summary->pointsText(), pointsText);
    }

    void summaryColoursByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("muted");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("divider");
        QTest::addColumn<QString>("cost");

        // Basic mutes with the grey that stands out on its page: "basic_2" (D8D8D8) all but
        // vanishes on the light theme's white.
        QTest::newRow("basic") << "basic" << "light" << "plain_2" << "green" << "dark_1" << "plain_2" << "basic_2" << "basic_3";
        QTest::newRow("basic dark") << "basic" << "dark" << "plain_2" << "green" << "basic_2" << "plain_2" << "basic_2" << "basic_3";
        // Classic labels take "basic_1", the text colour on the "basic_3" page; muted amounts the
        // grey "dark_1" instead of the page colour itself.
        QTest::newRow("classic dark") << "classic" << "dark" << "basic_1" << "secondary" << "dark_1" << "secondary"
                                      << "secondary" << "basic_1";
        QTest::newRow("classic light") << "classic" << "light" << "basic_1" << "secondary" << "dark_1" << "secondary"
                                       << "secondary" << "basic_1";
        QTest::newRow("modern light") << "modern" << "light" << "basic_1" << "secondary" << "dark_1" << "secondary"
                                      << "basic_3" << "basic_1";
        // The dark theme's "basic_1" is near black on its dark panel: its texts take "basic_3".
        QTest::newRow("modern dark") << "modern" << "dark" << "basic_3" << "basic_3" << "basic_3" << "basic_3"
                                     << "basic_3" << "basic_3";
    }

    void summaryColoursByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QString, label);
        QFETCH(QString, applied);
        QFETCH(QString, muted);
        QFETCH(QString, total);
        QFETCH(QString, divider);
        QFETCH(QString, cost);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        // Still without a context, so the first checks see a summary with no discount and no
        // points. The same object is checked again below, which proves that it follows the
        // context.
        WidgetOrderModel order(viewServices());
        WidgetOrderSummaryModel *summary = order.summary();

        QCOMPARE(summary->labelStyle(), style("small_2").withColor(designColor(qPrintable(label))));
        QCOMPARE(summary->totalLabelStyle(), style("medium").withColor(designColor(qPrintable(label))));
        QCOMPARE(summary->totalStyle(), style("basic").withColor(designColor(qPrintable(total))));
        QCOMPARE(summary->dividerColor(), designColor(qPrintable(divider)));
        QCOMPARE(summary->costStyle().colorOrInvalid(), designColor(qPrintable(cost)));
        // Nothing applied: muted discount, its sign and points.
        QCOMPARE(summary->discountStyle().colorOrInvalid(), designColor(qPrintable(muted)));
        QCOMPARE(summary->discountCurrencyStyle().colorOrInvalid(), designColor(qPrintable(muted)));
        QCOMPARE(summary->pointsStyle().colorOrInvalid(), designColor(qPrintable(muted)));

        // Both amounts are above zero, so discount and points leave the muted state together.
        di::get<ServiceAppContext>()->setContext(
            contextFromJson(R"({"order":{"discountAmount":10,"loyalty":{"orderPointsSpent":5}}})"));
        // With a discount present its number takes the "applied" colour, but its currency sign
        // takes that of the labels: in classic dark "secondary" and "basic_1".
        QCOMPARE(summary->discountStyle().colorOrInvalid(), designColor(qPrintable(applied)));
        QCOMPARE(summary->discountCurrencyStyle().colorOrInvalid(), designColor(qPrintable(label)));
        QCOMPARE(summary->pointsStyle().colorOrInvalid(), designColor(qPrintable(applied)));
    }

    void tiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("tiles");
        QTest::addColumn<bool>("bonus");
        QTest::addColumn<QString>("bonusTitle");
        QTest::addColumn<QString>("bonusPrefix");

        // Switching loyalty off hides both tiles, even though earning a bonus is enabled in the
        // same data.
        QTest::newRow("loyalty off") << QByteArray(R"({"order":{"loyalty":{"loyaltyEnabled":false,"bonusEarnEnabled":true}}})")
                                     << false << false << "ВЫ МОГЛИ БЫ НАКОПИТЬ" << "";
        QTest::newRow("no bonus earning") << QByteArray(R"({"order":{"loyalty":{"loyaltyEnabled":true,"bonusEarnEnabled":false}}})")
                                          << true << false << "ВЫ МОГЛИ БЫ НАКОПИТЬ" << "";
        // Points to be earned bring the "+ " prefix. The client row below carries none, so its
        // prefix stays empty; its different title comes from the client being present.
        QTest::newRow("anonym") << QByteArray(R"({"order":{"loyalty":{"loyaltyEnabled":true,"bonusEarnEnabled":true,"orderPointsEarned":35}}})")
                                << true << true << "ВЫ МОГЛИ БЫ НАКОПИТЬ" << "+ ";
        QTest::newRow("client") << QByteArray(R"({"order":{"client":{"name":"Анна"},"loyalty":{"loyaltyEnabled":true,"bonusEarnEnabled":true}}})")
                                << true << true << "НАЧИСЛИТСЯ БАЛЛОВ" << "";
    }

    void tiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, tiles);
        QFETCH(bool, bonus);
        QFETCH(QString, bonusTitle);
        QFETCH(QString, bonusPrefix);
        TestEnvironment env;
        registerViewServices();
        // The context is in place before the model is built, so these are the values the tiles
        // start with.
        di::get<ServiceAppContext>()->setContext(contextFromJson(json));
        WidgetOrderModel order(viewServices());
        QCOMPARE(order.showTiles(), tiles);
        QCOMPARE(order.showBonusTile(), bonus);
        QCOMPARE(order.bonusTitle(), bonusTitle);
        QCOMPARE(order.bonusPrefix(), bonusPrefix);
        // The same in each row, so it is written here and not in the table.
        QCOMPARE(order.promotionsTitle(), QStringLiteral("АКЦИЙ СРАБОТАЛО"));
    }

    void tileColoursByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("promoOn");   // tile, text
        QTest::addColumn<QStringList>("promoOff");
        QTest::addColumn<QStringList>("bonusOn");
        QTest::addColumn<QStringList>("bonusOff");
        QTest::addColumn<QString>("numberStyle");

        // A grey tile with nothing to count keeps its texts' key where it reads on the tile, else
        // takes the text key that does: basic's F8F8F8 and FEFEFE on D8D8D8 become "basic_3",
        // classic's black "plain_1" on its dark grey "basic_1", modern light's near-black texts
        // on its dark "dark_1" "basic_1".
        QTest::newRow("basic") << "basic" << "light" << QStringList{"general", "basic_3"} << QStringList{"basic_2", "basic_3"}
                               << QStringList{"secondary", "basic_3"} << QStringList{"basic_2", "basic_3"} << "basic";
        QTest::newRow("classic") << "classic" << "" << QStringList{"general", "basic_3"} << QStringList{"superdark", "basic_1"}
                                 << QStringList{"general", "basic_3"} << QStringList{"superdark", "basic_1"} << "title";
        // The modern bonus tile with points is "secondary": its texts take the text key that
        // stands out on it ("basic_3" in both shipped themes).
        QTest::newRow("modern light") << "modern" << "light" << QStringList{"plain_1", "basic_1"}
                                      << QStringList{"dark_1", "basic_1"} << QStringList{"secondary", "basic_3"}
                                      << QStringList{"dark_1", "basic_1"} << "basic";
        QTest::newRow("modern dark") << "modern" << "dark" << QStringList{"plain_1", "basic_1"}
                                     << QStringList{"dark_1", "basic_3"} << QStringList{"secondary", "basic_3"}
                                     << QStringList{"dark_1", "plain_1"} << "basic";
    }

    void tileColoursByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QStringList, promoOn);
        QFETCH(QStringList, promoOff);
        QFETCH(QStringList, bonusOn);
        QFETCH(QStringList, bonusOff);
        QFETCH(QString, numberStyle);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        WidgetOrderModel order(viewServices());
        // The font of the number depends on the preset, while that of the title below is the same
        // for all.
        QCOMPARE(order.tileNumberStyle(), style(qPrintable(numberStyle)));
        QCOMPARE(order.tileTitleStyle(), style("small_2"));

        // No context yet, so nothing is counted and both tiles wear their "off" colours.
        QCOMPARE(order.promotionsTileColor(), designColor(qPrintable(promoOff[0])));
        QCOMPARE(order.promotionsTextColor(), designColor(qPrintable(promoOff[1])));
        QCOMPARE(order.bonusTileColor(), designColor(qPrintable(bonusOff[0])));
        QCOMPARE(order.bonusTextColor(), designColor(qPrintable(bonusOff[1])));

        // Two promotions and 40 points switch both tiles on. The model is the one already checked
        // above, so the colours have to follow the context and not be fixed when it is built.
        di::get<ServiceAppContext>()->setContext(
            contextFromJson(R"({"order":{"loyalty":{"loyaltyEnabled":true,"bonusEarnEnabled":true,"promotionsApplied":2,"orderPointsEarned":40}}})"));
        QCOMPARE(order.promotionsText(), QStringLiteral("2"));
        QCOMPARE(order.bonusValue(), 40.0);
        QCOMPARE(order.promotionsTileColor(), designColor(qPrintable(promoOn[0])));
        QCOMPARE(order.promotionsTextColor(), designColor(qPrintable(promoOn[1])));
        QCOMPARE(order.bonusTileColor(), designColor(qPrintable(bonusOn[0])));
        QCOMPARE(order.bonusTextColor(), designColor(qPrintable(bonusOn[1])));
    }

    void configuredBonusTextColour()
    {
        TestEnvironment env;
        registerViewServices();
        // The configured colour takes the place of the text key that modern picks for a tile with
        // points, "basic_3" in the shipped themes.
        applyDesign(Json{{"preset", "modern"}, {"button_secondary_text_color", "#00FF00"}});
        di::get<ServiceAppContext>()->setContext(contextFromJson(R"({"order":{"loyalty":{"orderPointsEarned":40}}})"));
        WidgetOrderModel order(viewServices());
        QCOMPARE(order.bonusTextColor(), QColor(0, 255, 0));
    }

    void titleBarByPreset()
    {
        TestEnvironment env;
        registerViewServices();
        // Applied before the model is built, so these are the colours it starts with and not the
        // result of an update.
        applyShippedDesign(QStringLiteral("modern"));
        WidgetOrderModel order(viewServices());
        QCOMPARE(order.titleBarColor(), designColor("general"));
        QCOMPARE(order.titleStyle(), style("name").withColor(designColor("basic_3")));
        QCOMPARE(order.serviceIconColor(), designColor("basic_1"));
    }

    void everyParentUpdateScrollsToTheEnd()
    {
        TestEnvironment env;
        registerViewServices();
        WidgetOrderModel order(viewServices());
        // Created after the model, so that a refresh during construction would not be counted.
        QSignalSpy refreshed(&order, &WidgetOrderModel::refreshed);
        di::get<ServiceAppContext>()->setContext(contextFixture(QStringLiteral("order_open.json")));
        applyShippedDesign(QStringLiteral("classic"));
        di::get<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
        order.setServiceButtons(true);
        order.setServiceButtons(true);
        // The context, the design, the display scale and the first setServiceButtons(true) make
        // four. The second call sets the value already held and must not refresh.
        QCOMPARE(refreshed.size(), 4);

        // The scroll waits until the view has made it; the next update asks again.
        QVERIFY(order.scrollPending());
        // The request is a flag, not a count: one scrolled() settles all four updates.
        order.scrolled();
        QVERIFY(!order.scrollPending());
        order.setServiceButtons(false);
        QVERIFY(order.scrollPending());
    }

    void priceColumnFitsTheWidestBoxShown()
    {
        TestEnvironment env;
        WidgetOrderItemPriceWidthController controller;
        QSignalSpy changed(&controller, &WidgetOrderItemPriceWidthController::maxWidthChanged);
        QCOMPARE(controller.maxWidth(), 0.0);

        // A box is known to the controller by its object. These are declared after the controller
        // and so are destroyed before it, while it can still hear of their end.
        QObject narrow, wide, other;
        controller.report(&narrow, 40);
        controller.report(&wide, 95);
        controller.report(&other, 60);
        // The widest of 40, 95 and 60.
        QCOMPARE(controller.maxWidth(), 95.0);
        QCOMPARE(controller.boxCount(), 3);

        // A box whose content grows widens the column; one that leaves narrows it again.
        controller.report(&narrow, 120);
        // A second report from the same box replaces its 40 with 120; it does not add a fourth
        // box.
        QCOMPARE(controller.maxWidth(), 120.0);
        controller.forget(&narrow);
        // The maximum is taken again over the boxes that remain, 95 and 60, and does not stick at
        // the largest width ever seen.
        QCOMPARE(controller.maxWidth(), 95.0);
        {
            // This box ends without a forget() call. Its destruction must take it out, or the
            // column would stay 200 wide.
            QObject gone;
            controller.report(&gone, 200);
            QCOMPARE(controller.maxWidth(), 200.0);
        }
        QCOMPARE(controller.maxWidth(), 95.0);
        // Left are wide and other: narrow was forgotten and gone was destroyed.
        QCOMPARE(controller.boxCount(), 2);
        const int changes = changed.size();
        // Reporting the width a box already has sends no signal, which spares the view a pointless
        // new layout.
        controller.report(&other, 60);
        QCOMPARE(changed.size(), changes);

        // The log line gives the widest width there was before the reset, 95. QTRY_VERIFY keeps
        // the event loop running, so the line may also be written after reset() has returned.
        controller.reset();
        QTRY_VERIFY(env.log().contains(QStringLiteral("Orders fullCreated maxWidth[95]")));
        // With no box reported there is no maximum, and the log says null instead of 0, although
        // maxWidth() of a new controller reads 0.
        WidgetOrderItemPriceWidthController empty;
        empty.reset();
        QTRY_VERIFY(env.log().contains(QStringLiteral("Orders fullCreated maxWidth[null]")));
    }
};

GS_TEST_MAIN(TestOrderViewModels)
#include "test_order_view_models.moc"
