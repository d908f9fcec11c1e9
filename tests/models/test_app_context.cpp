/*
 * Reads an AppContext from JSON, writes it back and asks it about totals, screens and payment,
 * checking the exact values and texts that come out. Most tests are tables: Qt Test runs the
 * function ending in _data first, then the test of the same name once for each row, and QFETCH
 * picks the row's values by column name. Three outcomes of reading are kept apart: missing or null
 * values give defaults, numbers are converted by the kind of field, and a wrong type throws an
 * error whose path names the place. Row values are mostly raw JSON text spliced into a small
 * document, so a JSON string carries its own quotes inside the row. The tests share no state and
 * each builds its own context.
 */
#include "core/models/app_context/app_context.h"
#include "model_test_helpers.h"
#include "test_main.h"

#include <QtTest>

// Qt Test finds the tests through the meta-object, so each one has to be a private slot. A table
// function must bear the name of its test plus _data, or the test runs without its rows and QFETCH
// fails.
class TestAppContext : public QObject {
    Q_OBJECT

private slots:
    void readsRealisticContext();
    void writesFieldsInOrderWithDecimalsAsText();
    void writtenFormReadsBackEqual();
    void anyTextSurvivesTheRoundTrip_data();
    void anyTextSurvivesTheRoundTrip();

    void missingValuesGiveDefaults_data();
    void missingValuesGiveDefaults();
    void orderWithoutLoyaltyHasDefaultLoyalty();

    void wrongTypeMakesContextUnreadable_data();
    void wrongTypeMakesContextUnreadable();

    void readsDecimals_data();
    void readsDecimals();
    void rejectsNonDecimals_data();
    void rejectsNonDecimals();

    void truncatesIntegers_data();
    void truncatesIntegers();
    void keepsFractionOfPointsSpent_data();
    void keepsFractionOfPointsSpent();

    void readsRoundingRule_data();
    void readsRoundingRule();
    void rejectsUnknownRoundingRule_data();
    void rejectsUnknownRoundingRule();

    void leavesOutNullFields_data();
    void leavesOutNullFields();

    void orderTotalPrice_data();
    void orderTotalPrice();
    void modifiersTotalPrice_data();
    void modifiersTotalPrice();
    void productIsEmpty_data();
    void productIsEmpty();
    void isPaymentScreen_data();
    void isPaymentScreen();
    void isPayed_data();
    void isPayed();
};

// The expected values belong to app_context_full.json, which several other tests here also start
// from. A change to that fixture has to be carried into this test, the written fixture and the
// table of wrong types.
void TestAppContext::readsRealisticContext()
{
    const AppContext context = AppContext::fromJson(modelFixture(QStringLiteral("app_context_full.json")));

    QCOMPARE(context.terminalId, QStringLiteral("5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13"));
    QCOMPARE(context.greetingText, QStringLiteral("Добро пожаловать в «Чайхону №1»!"));
    QVERIFY(context.roundingRule == RoundingRule::up);
    QCOMPARE(context.greetingPromoImages.size(), 3);
    QCOMPARE(context.orderOpened, true);
    QVERIFY(!context.isPaymentScreen());
    // A failed QVERIFY returns from the test, so the dereference below is not reached when the
    // order is absent.
    QVERIFY(context.order.has_value());

    const Order &order = *context.order;
    QCOMPARE(order.number, QStringLiteral("147"));
    QCOMPARE(order.orderItems.size(), 3);
    // A null secondary and one that is not in the JSON at all must both end up as an empty
    // optional; the first and third lines of the order cover one case each.
    QVERIFY(!order.orderItems[0].secondary.has_value()); // null
    QVERIFY(!order.orderItems[2].secondary.has_value()); // absent
    QVERIFY(order.orderItems[2].modifiers.isEmpty());
    QCOMPARE(order.orderItems[2].itemType, 1);
    // Relies on the second line of the fixture having a secondary product with at least one
    // modifier.
    const ProductItem &half = *order.orderItems[1].secondary;
    QCOMPARE(half.name, QStringLiteral("Пицца «Половинки»: Пепперони"));
    // Decimals are compared as text, which pins both the exact value and the short form without
    // trailing zeros.
    QCOMPARE(half.quantity.toString(), QStringLiteral("0.5"));
    QCOMPARE(half.modifiers[0].cost.toString(), QStringLiteral("45.5"));
    // The discount of 45 is read here but does not lower the total at the end of this test: that
    // stays 2415.5, not 2370.5.
    QCOMPARE(order.discountAmount.toString(), QStringLiteral("45"));
    QCOMPARE(order.client->surname, QStringLiteral("Хасанова"));

    const Loyalty &loyalty = order.loyalty;
    QCOMPARE(loyalty.recommendations[1].price.toString(), QStringLiteral("199.9"));
    QCOMPARE(loyalty.recommendations[0].tags, QStringList({QStringLiteral("десерт"), QStringLiteral("хит")}));
    QCOMPARE(loyalty.promotions[0].name, QStringLiteral("Скидка <b>10%</b> на второй плов"));
    QCOMPARE(loyalty.clientPointsTotal, 1250);
    // Points spent keep their fraction, while the total points above are a whole number; the two
    // fields are read by different rules.
    QCOMPARE(loyalty.orderPointsSpent, 120.5);
    QVERIFY(loyalty.bonusEarnEnabled);

    // 900 + 300 + 390 + 410 + 45.5 + 120 + 250
    QCOMPARE(order.getTotalPrice().toString(), QStringLiteral("2415.5"));
}

// Covers both ways of writing: encode() gives bytes and toJson() gives a JSON tree, and both must
// come out as the same text. Since text is compared, the order of the keys and the quotes around
// decimals count as well as the values.
void TestAppContext::writesFieldsInOrderWithDecimalsAsText()
{
    const AppContext context = AppContext::decode(readTestData(QStringLiteral("models/app_context_full.json")));
    // The expected fixture is parsed and dumped again, so its line breaks and indents do not
    // matter.
    QCOMPARE(QString::fromUtf8(context.encode()),
             jsonText(modelFixture(QStringLiteral("app_context_full_written.json"))));
    QCOMPARE(jsonText(context.toJson()), jsonText(modelFixture(QStringLiteral("app_context_full_written.json"))));
}

// Goes from bytes to a context, to bytes and to a context again. Comparing the contexts shows that
// no compared value is lost, and comparing the bytes shows that writing is stable from the first
// pass on.
void TestAppContext::writtenFormReadsBackEqual()
{
    const AppContext context = AppContext::decode(readTestData(QStringLiteral("models/app_context_full.json")));
    const QByteArray written = context.encode();
    const AppContext again = AppContext::decode(written);
    QVERIFY(again == context);
    QCOMPARE(again.encode(), written);
    // The same bytes read by way of a parsed JSON tree must give the same context as decode(), so
    // the two ways of reading cannot drift apart.
    QVERIFY(AppContext::fromJson(JsonText::parse(written)) == context);
}

void TestAppContext::anyTextSurvivesTheRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes and backslashes") << QStringLiteral("Скидка \"10%\" \\ на всё");
    // Holds a backslash followed by the letter n as two characters, then a real line break and
    // tab, then a slash and n. Escaping that mixes up these forms would change the text.
    QTest::newRow("line breaks and tabs") << QStringLiteral("Плов\\nдня\n\t/n");
    QTest::newRow("control characters") << QString::fromUtf16(u"a\u0001b\u001fc\u007f");
    QTest::newRow("emoji") << QStringLiteral("Хит 🔥");
    QTest::newRow("rich text") << QStringLiteral("<b>-20%</b> !code!HELLO!code! <font color='#ff0000'>red</font>");
}

// Puts the row's text into fields at each level, from the context down to a modifier, a promotion
// tag and the client, so that text written at different depths gets the same escaping.
void TestAppContext::anyTextSurvivesTheRoundTrip()
{
    QFETCH(QString, text);
    AppContext context;
    context.greetingText = text;
    context.greetingPromoImages = {text};
    Order order;
    OrderItem item;
    item.primary.name = text;
    item.primary.price = Decimal::parse(u"-0.05");
    // The number has 18 significant digits, more than a double can be relied on to hold, so a
    // detour through floating point on the way out or in would show up as a difference.
    item.primary.modifiers.append(ModifierItem{text, Decimal(2), Decimal::parse(u"12345678901234.5678"), Decimal()});
    // The list takes a copy, so the item has to be filled in before it is appended. The same goes
    // for the order, which is assigned to the context last.
    order.orderItems.append(item);
    order.loyalty.promotions.append(Promotion{text, {text}, text});
    order.client = Client{text, text, text, text, text};
    context.order = order;

    const QByteArray written = context.encode();
    // Parsing the bytes and dumping them again must change nothing: encode() has to escape and
    // format exactly as JsonText does, not merely produce valid JSON.
    QCOMPARE(written, JsonText::dumpUtf8(JsonText::parse(written)));
    QVERIFY(AppContext::decode(written) == context);
}

// Three inputs that must all read as a context equal to a default-constructed one: nothing given,
// each known key null, and only keys the reader does not know, which are skipped without an error.
void TestAppContext::missingValuesGiveDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("every key null") << QByteArray(
        R"({"terminalId":null,"greetingText":null,"greetingLogoImage":null,"roundingRule":null,)"
        R"("greetingPromoImages":null,"currentIikoScreen":null,"orderOpened":null,"order":null})");
    QTest::newRow("unknown keys only") << QByteArray(R"({"pluginVersion":"8.4.1","extra":{"a":[1]}})");
}

void TestAppContext::missingValuesGiveDefaults()
{
    QFETCH(QByteArray, json);
    const AppContext context = AppContext::fromJson(jsonOf(json));
    QVERIFY(context == AppContext());
    // The equality above would still hold if a default changed, because both sides would change
    // together. These checks and the ones below pin the defaults themselves, among them rounding
    // down.
    QVERIFY(!context.terminalId && !context.greetingText && !context.greetingLogoImage);
    QVERIFY(!context.currentIikoScreen && !context.orderOpened && !context.order);
    QVERIFY(context.greetingPromoImages.isEmpty());
    QVERIFY(context.roundingRule == RoundingRule::down);
    // The rounding rule and the image list are written even at their defaults; the fields that may
    // be null are left out.
    QCOMPARE(jsonText(context.toJson()), QStringLiteral(R"({"roundingRule":"Down","greetingPromoImages":[]})"));
}

void TestAppContext::orderWithoutLoyaltyHasDefaultLoyalty()
{
    // One line given as an empty object still counts as a line, with a default product in it, and
    // the order has no loyalty key at all.
    const AppContext context = AppContext::fromJson(jsonOf(R"({"order":{"orderItems":[{}]}})"));
    const Order &order = *context.order;
    QVERIFY(order.loyalty == Loyalty());
    QVERIFY(order.loyalty.promotions.isEmpty() && order.loyalty.recommendations.isEmpty());
    QVERIFY(!order.loyalty.loyaltyEnabled && !order.loyalty.bonusEarnEnabled);
    QCOMPARE(order.loyalty.orderPointsSpent, 0.0);
    QVERIFY(order.orderItems[0].primary == ProductItem());
    QVERIFY(!order.client && !order.number);
    // Writes the order alone through its own writer. The kinds of zero differ in the text: whole
    // numbers as 0, the points spent as 0.0 and decimals as "0". The absent number, client and
    // secondary leave no key behind.
    QCOMPARE(writtenText(order),
             QStringLiteral(R"({"orderItems":[{"itemType":0,"primary":{"name":"","quantity":"0","price":"0",)"
                            R"("cost":"0","modifiers":[]},"modifiers":[]}],"id":"","loyalty":{"recommendations":[],)"
                            R"("promotions":[],"anonymousGreetingText":"","anonymousLoyaltyText":"",)"
                            R"("anonymousQrData":"","clientGreetingMessage":"","clientPointsTotal":0,)"
                            R"("clientPointsAvailable":0,"orderPointsSpent":0.0,"orderPointsEarned":0,)"
                            R"("promotionsApplied":0,"bonusEarnEnabled":false,"loyaltyEnabled":false},)"
                            R"("discountAmount":"0","status":""})"));
}

// The pointer says where to change the fixture and the path says how the error must name that
// place. The notations differ: /order/orderItems/2 is reported as order.orderItems[2], with
// indexes counted from 0 in both.
void TestAppContext::wrongTypeMakesContextUnreadable_data()
{
    // One value of the realistic context replaced; the error names where it is.
    QTest::addColumn<QByteArray>("pointer");
    // Holds JSON text, so "true" with inner quotes is a string and true without them a Boolean. It
    // must not be empty here, since patched() takes an empty replacement as a removal.
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("path");

    QTest::newRow("orderOpened as text") << QByteArray("/orderOpened") << QByteArray(R"("true")") << "orderOpened";
    QTest::newRow("terminalId as number") << QByteArray("/terminalId") << QByteArray("42") << "terminalId";
    QTest::newRow("promo images not a list")
        << QByteArray("/greetingPromoImages") << QByteArray(R"("https://cdn.example.ru/a.jpg")")
        << "greetingPromoImages";
    QTest::newRow("promo image not a string")
        << QByteArray("/greetingPromoImages/1") << QByteArray(R"({"url":"x"})") << "greetingPromoImages[1]";
    QTest::newRow("order as list") << QByteArray("/order") << QByteArray("[]") << "order";
    QTest::newRow("order line not an object")
        << QByteArray("/order/orderItems/2") << QByteArray(R"("Чай")") << "order.orderItems[2]";
    QTest::newRow("product name as number")
        << QByteArray("/order/orderItems/0/primary/name") << QByteArray("12") << "order.orderItems[0].primary.name";
    QTest::newRow("secondary as list")
        << QByteArray("/order/orderItems/1/secondary") << QByteArray("[]") << "order.orderItems[1].secondary";
    // A cost may come as a number, as text or as null, but a Boolean is not turned into 0 or 1.
    QTest::newRow("modifier cost as Boolean")
        << QByteArray("/order/orderItems/1/secondary/modifiers/0/cost") << QByteArray("true")
        << "order.orderItems[1].secondary.modifiers[0].cost";
    QTest::newRow("line modifiers as object")
        << QByteArray("/order/orderItems/1/modifiers") << QByteArray("{}") << "order.orderItems[1].modifiers";
    QTest::newRow("itemType as text")
        << QByteArray("/order/orderItems/0/itemType") << QByteArray(R"("1")") << "order.orderItems[0].itemType";
    // The order number is text even though it looks numeric: the fixture's "147" reads, the bare
    // number 147 does not.
    QTest::newRow("order number as number") << QByteArray("/order/number") << QByteArray("147") << "order.number";
    QTest::newRow("client as text") << QByteArray("/order/client") << QByteArray(R"("Алия")") << "order.client";
    QTest::newRow("client phone as number")
        << QByteArray("/order/client/phoneNumber") << QByteArray("79123456789") << "order.client.phoneNumber";
    QTest::newRow("loyalty as list") << QByteArray("/order/loyalty") << QByteArray("[]") << "order.loyalty";
    QTest::newRow("points total as text")
        << QByteArray("/order/loyalty/clientPointsTotal") << QByteArray(R"("1250")")
        << "order.loyalty.clientPointsTotal";
    QTest::newRow("points spent as text")
        << QByteArray("/order/loyalty/orderPointsSpent") << QByteArray(R"("120.5")")
        << "order.loyalty.orderPointsSpent";
    // Switches take only real Booleans, so 1 does not count as true.
    QTest::newRow("switch as number")
        << QByteArray("/order/loyalty/loyaltyEnabled") << QByteArray("1") << "order.loyalty.loyaltyEnabled";
    QTest::newRow("promotion tag as number")
        << QByteArray("/order/loyalty/promotions/0/tags/0") << QByteArray("10")
        << "order.loyalty.promotions[0].tags[0]";
    // Text is an allowed type for a decimal, so this row fails on its content, the comma, and the
    // error still carries the full path.
    QTest::newRow("recommendation weight unreadable")
        << QByteArray("/order/loyalty/recommendations/1/weight") << QByteArray(R"("0,5")")
        << "order.loyalty.recommendations[1].weight";
    QTest::newRow("discount as object")
        << QByteArray("/order/discountAmount") << QByteArray(R"({"value":45})") << "order.discountAmount";
    QTest::newRow("status as null-like text is fine, as number not")
        << QByteArray("/order/status") << QByteArray("3") << "order.status";
    // An empty pointer addresses the whole document, which is replaced by a list. No field is
    // involved, so the error path is empty.
    QTest::newRow("whole context a list") << QByteArray("") << QByteArray("[]") << "";
}

void TestAppContext::wrongTypeMakesContextUnreadable()
{
    QFETCH(QByteArray, pointer);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, path);
    const Json document = patched(modelFixture(QStringLiteral("app_context_full.json")), pointer, replacement);
    // When reading succeeds, the helper returns a marker text that equals no path in the table,
    // not even the empty one, so a value accepted by mistake fails its row.
    QCOMPARE(decodeErrorPath([&] { AppContext::fromJson(document); }), path);
}

// The same amount may arrive as a JSON number or as JSON text. The second column is the plain form
// expected from both, without an exponent, trailing zeros or a negative zero.
void TestAppContext::readsDecimals_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("integer") << QByteArray("10") << "10";
    QTest::newRow("text with trailing zeros") << QByteArray(R"("10.00")") << "10";
    QTest::newRow("number with zero fraction") << QByteArray("10.0") << "10";
    QTest::newRow("number 12.50") << QByteArray("12.50") << "12.5";
    QTest::newRow("text 12.50") << QByteArray(R"("12.50")") << "12.5";
    QTest::newRow("negative text") << QByteArray(R"("-3.50")") << "-3.5";
    // 0.1 has no exact binary form, so the reader must come back to the short decimal and not to a
    // long tail of digits.
    QTest::newRow("binary-unfriendly number") << QByteArray("0.1") << "0.1";
    QTest::newRow("sum that floats get wrong") << QByteArray("199.99") << "199.99";
    QTest::newRow("exponent text") << QByteArray(R"("1.5e3")") << "1500";
    QTest::newRow("exponent number") << QByteArray("2.5E-2") << "0.025";
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // give 9007199254740992.
    QTest::newRow("integer above 2^53") << QByteArray("9007199254740993") << "9007199254740993";
    // This is 2^64 - 1, beyond the signed 64-bit limit of 9223372036854775807, so unsigned
    // integers have to be read as such.
    QTest::newRow("largest unsigned 64-bit") << QByteArray("18446744073709551615") << "18446744073709551615";
    // Has 29 digits after the point, far more than a double keeps, so all of them survive only if
    // the text is read as a decimal directly.
    QTest::newRow("long text fraction")
        << QByteArray(R"("0.12345678901234567890123456789")") << "0.12345678901234567890123456789";
    QTest::newRow("null") << QByteArray("null") << "0";
    QTest::newRow("negative zero") << QByteArray("-0.0") << "0";
}

void TestAppContext::readsDecimals()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, decimal);
    // The value goes in as raw JSON. The order object makes context.order present, which the
    // dereference below depends on.
    const Json json = jsonOf("{\"order\":{\"discountAmount\":" + value + "}}");
    const AppContext context = AppContext::fromJson(json);
    QCOMPARE(context.order->discountAmount.toString(), decimal);
    // Always written back as its plain text.
    QCOMPARE(context.toJson()["order"]["discountAmount"], Json(decimal.toStdString()));
}

// Text is accepted as a decimal only when all of it is a number. Nothing is trimmed, translated or
// cut off, and a list with a single number in it is not unwrapped.
void TestAppContext::rejectsNonDecimals_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("words") << QByteArray(R"("сорок пять")");
    // Empty text is an error, although null in the same kind of field reads as 0.
    QTest::newRow("empty text") << QByteArray(R"("")");
    QTest::newRow("decimal comma") << QByteArray(R"("45,5")");
    QTest::newRow("blanks around") << QByteArray(R"(" 45 ")");
    QTest::newRow("currency sign") << QByteArray(R"("45 ₽")");
    QTest::newRow("Boolean") << QByteArray("false");
    QTest::newRow("list") << QByteArray("[45]");
    QTest::newRow("object") << QByteArray(R"({"amount":45})");
}

void TestAppContext::rejectsNonDecimals()
{
    QFETCH(QByteArray, value);
    // Uses a price deep inside the order, so the test also checks that the path is built up
    // through the list and the nested product.
    const Json json = jsonOf("{\"order\":{\"orderItems\":[{\"primary\":{\"price\":" + value + "}}]}}");
    QCOMPARE(decodeErrorPath([&] { AppContext::fromJson(json); }), QStringLiteral("order.orderItems[0].primary.price"));
}

// Whole-number fields drop the fraction and do not round: 0.999 becomes 0, and -12.9 becomes -12
// where rounding down would give -13.
void TestAppContext::truncatesIntegers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("12.9") << QByteArray("12.9") << qint64(12);
    QTest::newRow("-12.9 towards zero") << QByteArray("-12.9") << qint64(-12);
    QTest::newRow("0.999") << QByteArray("0.999") << qint64(0);
    QTest::newRow("integer") << QByteArray("1250") << qint64(1250);
    QTest::newRow("exponent") << QByteArray("1e3") << qint64(1000);
    QTest::newRow("null") << QByteArray("null") << qint64(0);
}

void TestAppContext::truncatesIntegers()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, expected);
    // One value goes into three whole-number fields, in an order line and in the loyalty part, so
    // both records must follow the same rule.
    const Json json = jsonOf("{\"order\":{\"orderItems\":[{\"itemType\":" + value
                             + "}],\"loyalty\":{\"clientPointsTotal\":" + value + ",\"promotionsApplied\":" + value
                             + "}}}");
    const AppContext context = AppContext::fromJson(json);
    QCOMPARE(context.order->loyalty.clientPointsTotal, expected);
    QCOMPARE(context.order->loyalty.promotionsApplied, expected);
    QCOMPARE(context.order->orderItems[0].itemType, expected);
    // Written as JSON integers.
    const Json written = context.toJson()["order"]["loyalty"]["clientPointsTotal"];
    // Checks the kind of number as well as its value: a written 12.0 would compare equal to 12 but
    // is not an integer in the JSON tree.
    QVERIFY(written.is_number_integer());
    QCOMPARE(written.get<qint64>(), expected);
}

// Points spent are the counterpart to the truncated fields: 120.5 stays 120.5, and a whole 300 is
// read as 300.0.
void TestAppContext::keepsFractionOfPointsSpent_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("fraction") << QByteArray("120.5") << 120.5;
    QTest::newRow("small fraction") << QByteArray("0.01") << 0.01;
    QTest::newRow("integer") << QByteArray("300") << 300.0;
    QTest::newRow("negative") << QByteArray("-2.25") << -2.25;
}

void TestAppContext::keepsFractionOfPointsSpent()
{
    QFETCH(QByteArray, value);
    QFETCH(double, expected);
    const AppContext context =
        AppContext::fromJson(jsonOf("{\"order\":{\"loyalty\":{\"orderPointsSpent\":" + value + "}}}"));
    QCOMPARE(context.order->loyalty.orderPointsSpent, expected);
    const Json written = context.toJson()["order"]["loyalty"]["orderPointsSpent"];
    // Accepts an integer or a floating-point number; the exact form, such as 0.0, is pinned by the
    // tests that compare whole texts.
    QVERIFY(written.is_number());
    QCOMPARE(written.get<double>(), expected);
    QVERIFY(AppContext::fromJson(context.toJson()) == context);
}

void TestAppContext::readsRoundingRule_data()
{
    QTest::addColumn<QByteArray>("json");
    // The enumerator travels through the table as an int and the test casts the read rule the same
    // way, so the numbers behind the names are not fixed here.
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("written");
    QTest::newRow("None") << QByteArray(R"({"roundingRule":"None"})") << int(RoundingRule::none) << "None";
    QTest::newRow("Down") << QByteArray(R"({"roundingRule":"Down"})") << int(RoundingRule::down) << "Down";
    QTest::newRow("Up") << QByteArray(R"({"roundingRule":"Up"})") << int(RoundingRule::up) << "Up";
    // A missing or null rule reads as Down and is then written out, so the written context names a
    // rule the input did not have.
    QTest::newRow("missing") << QByteArray("{}") << int(RoundingRule::down) << "Down";
    QTest::newRow("null") << QByteArray(R"({"roundingRule":null})") << int(RoundingRule::down) << "Down";
}

void TestAppContext::readsRoundingRule()
{
    QFETCH(QByteArray, json);
    QFETCH(int, rule);
    QFETCH(QString, written);
    const AppContext context = AppContext::fromJson(jsonOf(json));
    QCOMPARE(int(context.roundingRule), rule);
    QCOMPARE(context.toJson()["roundingRule"], Json(written.toStdString()));
}

// An unknown rule is an error and does not fall back to Down. The names are case-sensitive, empty
// text is not treated as missing, and a number is not taken as an enumerator.
void TestAppContext::rejectsUnknownRoundingRule_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("other rule") << QByteArray(R"("Nearest")");
    QTest::newRow("lower case") << QByteArray(R"("up")");
    QTest::newRow("empty text") << QByteArray(R"("")");
    QTest::newRow("number") << QByteArray("1");
}

void TestAppContext::rejectsUnknownRoundingRule()
{
    QFETCH(QByteArray, value);
    const Json json = jsonOf("{\"roundingRule\":" + value + "}");
    QCOMPARE(decodeErrorPath([&] { AppContext::fromJson(json); }), QStringLiteral("roundingRule"));
}

void TestAppContext::leavesOutNullFields_data()
{
    // Each written object's keys; nullable fields appear only when present.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("written");

    QTest::newRow("only the non-nullable context fields")
        << QByteArray(R"({"terminalId":null,"order":null})") << R"({"roundingRule":"Down","greetingPromoImages":[]})";
    // Being present is decided by null alone: empty texts and false are values and must be written
    // back.
    QTest::newRow("nullables present, empty text and false are kept")
        << QByteArray(R"({"terminalId":"","greetingText":"","greetingLogoImage":"","currentIikoScreen":"",)"
                      R"("orderOpened":false})")
        << R"({"terminalId":"","greetingText":"","greetingLogoImage":"","roundingRule":"Down",)"
           R"("greetingPromoImages":[],"currentIikoScreen":"","orderOpened":false})";
    // An empty client object counts as present and is written with five empty texts, while a null
    // loyalty is replaced by a default one and written in full.
    QTest::newRow("client and number written when present")
        << QByteArray(R"({"order":{"number":"","client":{},"loyalty":null}})")
        << R"({"roundingRule":"Down","greetingPromoImages":[],"order":{"orderItems":[],"id":"","number":"",)"
           R"("loyalty":{"recommendations":[],"promotions":[],"anonymousGreetingText":"","anonymousLoyaltyText":"",)"
           R"("anonymousQrData":"","clientGreetingMessage":"","clientPointsTotal":0,"clientPointsAvailable":0,)"
           R"("orderPointsSpent":0.0,"orderPointsEarned":0,"promotionsApplied":0,"bonusEarnEnabled":false,)"
           R"("loyaltyEnabled":false},"client":{"name":"","surname":"","phoneNumber":"","cardNumber":"",)"
           R"("imageUrl":""},"discountAmount":"0","status":""}})";
}

void TestAppContext::leavesOutNullFields()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, written);
    QCOMPARE(jsonText(AppContext::fromJson(jsonOf(json)).toJson()), written);
}

// The total adds up the cost of each line's primary product, its secondary product, the modifiers
// of both and the modifiers of the line itself.
void TestAppContext::orderTotalPrice_data()
{
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<QString>("total");

    QTest::newRow("no lines") << QByteArray("{}") << "0";
    // 100 + 20 + 50 + 5 = 175, one amount from each of the four places.
    QTest::newRow("primary, its modifier, secondary and a line modifier")
        << QByteArray(R"({"orderItems":[{"primary":{"cost":100,"modifiers":[{"cost":20}]},)"
                      R"("secondary":{"cost":50},"modifiers":[{"cost":5}]}]})")
        << "175";
    QTest::newRow("secondary's own modifiers count")
        << QByteArray(R"({"orderItems":[{"primary":{"cost":100},"secondary":{"cost":50,"modifiers":[{"cost":7}]}}]})")
        << "157";
    // Price times quantity would be 900; the given cost of 810 is what counts.
    QTest::newRow("uses cost, not price times quantity")
        << QByteArray(R"({"orderItems":[{"primary":{"price":300,"quantity":3,"cost":810}}]})") << "810";
    // 0.1 + 0.2 + 199.99 + 0.01 = 200.3 exactly. In doubles, 0.1 + 0.2 alone already gives
    // 0.30000000000000004.
    QTest::newRow("several lines with kopecks")
        << QByteArray(R"({"orderItems":[{"primary":{"cost":"0.1"}},{"primary":{"cost":"0.2"}},)"
                      R"({"primary":{"cost":"199.99"},"modifiers":[{"cost":"0.01"}]}]})")
        << "200.3";
    QTest::newRow("discount is not subtracted")
        << QByteArray(R"({"orderItems":[{"primary":{"cost":500}}],"discountAmount":50})") << "500";
    // A negative cost lowers the total: 350 - 30 = 320.
    QTest::newRow("negative modifier cost")
        << QByteArray(R"({"orderItems":[{"primary":{"cost":350,"modifiers":[{"name":"Без соуса","cost":-30}]}}]})")
        << "320";
}

void TestAppContext::orderTotalPrice()
{
    QFETCH(QByteArray, order);
    QFETCH(QString, total);
    // Reads the order as a record of its own, without a context around it, through JsonDocument
    // and not through a Json tree.
    QCOMPARE(recordOf<Order>(order).getTotalPrice().toString(), total);
}

void TestAppContext::modifiersTotalPrice_data()
{
    QTest::addColumn<QByteArray>("modifiers");
    QTest::addColumn<QString>("total");
    QTest::newRow("none") << QByteArray("[]") << "0";
    QTest::newRow("one") << QByteArray(R"([{"cost":"45.5","price":"45.5","quantity":1}])") << "45.5";
    // 20 + 0.05 = 20.05; the prices 10 and 99 must not enter the sum.
    QTest::newRow("cost only, not price") << QByteArray(R"([{"cost":20,"price":10},{"cost":"0.05","price":99}])")
                                         << "20.05";
}

void TestAppContext::modifiersTotalPrice()
{
    QFETCH(QByteArray, modifiers);
    QFETCH(QString, total);
    const ProductItem product = recordOf<ProductItem>("{\"modifiers\":" + modifiers + "}");
    // The free function over the modifier list and the product's own method must agree.
    QCOMPARE(getTotalPrice(product.modifiers).toString(), total);
    QCOMPARE(product.getTotalPrice().toString(), total); // the product's own cost is 0
}

// A product counts as empty when it has no name, no price, no modifiers and a quantity of 0 or 1.
// A cost alone does not make it non-empty.
void TestAppContext::productIsEmpty_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<bool>("empty");
    QTest::newRow("all defaults") << QByteArray("{}") << true;
    QTest::newRow("quantity 1") << QByteArray(R"({"quantity":1})") << true;
    // The quantity is compared as a number, so 1.000 is the same as 1.
    QTest::newRow("quantity 1.000 as text") << QByteArray(R"({"quantity":"1.000"})") << true;
    QTest::newRow("only a cost") << QByteArray(R"({"cost":15})") << true;
    QTest::newRow("quantity 2") << QByteArray(R"({"quantity":2})") << false;
    QTest::newRow("quantity 0.5") << QByteArray(R"({"quantity":0.5})") << false;
    QTest::newRow("name") << QByteArray(R"({"name":"Хлеб"})") << false;
    QTest::newRow("price") << QByteArray(R"({"price":"0.01"})") << false;
    // The modifier has only default values, but a list with one entry is enough.
    QTest::newRow("a modifier") << QByteArray(R"({"modifiers":[{}]})") << false;
}

void TestAppContext::productIsEmpty()
{
    QFETCH(QByteArray, product);
    QFETCH(bool, empty);
    QCOMPARE(recordOf<ProductItem>(product).isEmpty(), empty);
}

// The screen name has to match exactly, including case, and a context without a screen gives
// false.
void TestAppContext::isPaymentScreen_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("payment");
    QTest::newRow("payment screen") << QByteArray(R"({"currentIikoScreen":"OrderPayScreen"})") << true;
    QTest::newRow("order screen") << QByteArray(R"({"currentIikoScreen":"OrderEditScreen"})") << false;
    QTest::newRow("other case") << QByteArray(R"({"currentIikoScreen":"orderpayscreen"})") << false;
    QTest::newRow("no screen") << QByteArray("{}") << false;
}

void TestAppContext::isPaymentScreen()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, payment);
    QCOMPARE(AppContext::fromJson(jsonOf(json)).isPaymentScreen(), payment);
}

// Of these statuses only Closed, in this exact spelling, means payed; an empty status is simply
// not payed.
void TestAppContext::isPayed_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("payed");
    QTest::newRow("Closed") << "Closed" << true;
    QTest::newRow("New") << "New" << false;
    QTest::newRow("Bill") << "Bill" << false;
    QTest::newRow("closed in lower case") << "closed" << false;
    QTest::newRow("no status") << "" << false;
}

void TestAppContext::isPayed()
{
    QFETCH(QString, status);
    QFETCH(bool, payed);
    Order order;
    order.status = status;
    QCOMPARE(order.isPayed(), payed);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included here, after
// the class; without it the meta-object code is missing at link time.
GS_TEST_GUILESS_MAIN(TestAppContext)
#include "test_app_context.moc"
