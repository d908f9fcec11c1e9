/*
 * Checks the way from JSON to playable frames: Restaurant reads and validates its file,
 * ScenarioCompiler turns steps into frames with contexts, and ScenarioLibrary loads a file or a
 * folder of them. Most tests are tables with a piece of JSON and either the value expected in the
 * resulting context or the start of the expected error. Each step works on the context the
 * previous ones left, so the order of steps matters in every table. The shipped scenarios are also
 * replayed against the screen's own model and the image generator.
 */
#include "images/image_generator.h"
#include "scenario/scenario_error.h"
#include "scenario/scenario_library.h"
#include "simulator_test_world.h"
#include "test_support.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Not a web address: raw strings with two slashes confuse moc.
const QString kImages = QStringLiteral("img:");

// Reads the fixture and builds a new compiler on each call, so nothing carries over from one
// compilation to the next.
ScenarioCompiler fixtureCompiler()
{
    return ScenarioCompiler(fixtureRestaurant(), kImages);
}

// The context after `steps` (a JSON array text), which start with an open order.
Json contextAfter(const QString &steps)
{
    Json document = Json::object();
    // Json::array() is spelled out because a plain braced list of string and value pairs would
    // become an object. The given steps follow this one, so the first of them is steps[1] in an
    // error message.
    document["steps"] = Json::array({Json{{"open_order", Json{{"number", "7"}}}}});
    for (const Json &step : JsonText::parse(steps)) {
        document["steps"].push_back(step);
    }
    const Scenario scenario = fixtureCompiler().compile(document, QStringLiteral("test"));
    // A frame's context is the whole state so far, not a change, so the last one is enough. The
    // last step must therefore publish a context, which a configuration step does not.
    return scenario.frames.last().context->toJson();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but its
    // caller goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// "<images>/<kind>/<key>.png" or "<images>/logo.png" as kind and key.
std::pair<QString, QString> imageOf(const QString &url)
{
    // Cuts "img:/" off the front and ".png" off the end: "img:/dish/tea.png" becomes "dish/tea"
    // and then the pair dish and tea, while "img:/logo.png" becomes logo with an empty key.
    const QStringList parts = url.mid(kImages.size() + 1).chopped(4).split(QLatin1Char('/'));
    return parts.size() == 1 ? std::pair{parts[0], QString()} : std::pair{parts[0], parts[1]};
}

// Gathers the picture addresses in one context. A missing logo or avatar is skipped, but
// promotions and recommendations are added as they are, so each of them has to name a picture that
// can be drawn.
QStringList imageUrlsOf(const AppContext &context)
{
    QStringList urls = context.greetingPromoImages;
    if (context.greetingLogoImage) {
        urls.append(*context.greetingLogoImage);
    }
    if (context.order) {
        if (context.order->client && !context.order->client->imageUrl.isEmpty()) {
            urls.append(context.order->client->imageUrl);
        }
        for (const Promotion &promotion : context.order->loyalty.promotions) {
            urls.append(promotion.imageUrl);
        }
        for (const Recommendation &recommendation : context.order->loyalty.recommendations) {
            urls.append(recommendation.imageUrl);
        }
    }
    return urls;
}

} // namespace

class TestSimulatorScenarios : public QObject {
    Q_OBJECT

private slots:
    // The shipped scenarios tell the whole story the guest screen has to show, in contexts the
    // screen reads back unchanged, with pictures the image server can draw.
    void shippedScenariosPlayTheWholeStory()
    {
        TestEnvironment env;
        const ScenarioLibrary library = ScenarioLibrary::load(QStringLiteral(POS_SIMULATOR_SCENARIO_DIR), kImages);
        // Loading a folder passes over broken scenarios without an error, so a broken shipped file
        // would only be noticed here.
        QVERIFY(library.skipped().isEmpty());
        QVERIFY(library.scenarios().size() >= 2);
        const ImageGenerator images(library.restaurant());
        // These three need to occur in at least one of the scenarios, unlike the checks inside the
        // loop, which every scenario must meet by itself.
        bool sawConfig = false;
        bool sawSecondHalf = false;
        bool sawAnonymousOrder = false;
        for (const Scenario &scenario : library.scenarios()) {
            QList<AppContext> contexts;
            for (const ScenarioFrame &frame : scenario.frames) {
                sawConfig = sawConfig || frame.config.has_value();
                // Frames that only change the configuration have no context and are left out of
                // the story.
                if (frame.context) {
                    contexts.append(*frame.context);
                }
            }
            QVERIFY2(contexts.size() >= 8, qPrintable(scenario.name));
            const auto any = [&](auto predicate) { return std::any_of(contexts.cbegin(), contexts.cend(), predicate); };
            const auto isIdle = [](const AppContext &c) {
                return c.orderOpened == false && !c.order && !c.greetingPromoImages.isEmpty();
            };
            QVERIFY2(isIdle(contexts.first()), qPrintable(scenario.name));
            QVERIFY2(isIdle(contexts.last()), qPrintable(scenario.name));
            // The moments of an order that each scenario must show: opened but empty, with
            // promotions, with recommendations, on the payment screen while unpaid, and paid.
            QVERIFY(any([](const AppContext &c) { return c.orderOpened == true && c.order && c.order->orderItems.isEmpty(); }));
            QVERIFY(any([](const AppContext &c) { return c.order && !c.order->loyalty.promotions.isEmpty(); }));
            QVERIFY(any([](const AppContext &c) { return c.order && !c.order->loyalty.recommendations.isEmpty(); }));
            QVERIFY(any([](const AppContext &c) { return c.isPaymentScreen() && c.order && !c.order->isPayed(); }));
            QVERIFY(any([](const AppContext &c) { return c.order && c.order->isPayed(); }));
            sawSecondHalf = sawSecondHalf || any([](const AppContext &c) {
                return c.order && std::any_of(c.order->orderItems.cbegin(), c.order->orderItems.cend(),
                                              [](const OrderItem &line) { return line.secondary.has_value(); });
            });
            sawAnonymousOrder = sawAnonymousOrder || any([](const AppContext &c) { return c.order && !c.order->client; });
            // Lines arrive one by one.
            qsizetype lines = 0;
            for (const AppContext &context : contexts) {
                const qsizetype now = context.order ? context.order->orderItems.size() : 0;
                // Growth is limited to one line per context, so going from 0 to 2 fails. A drop of
                // any size passes, since lines can be removed and a new order starts empty.
                QVERIFY2(now <= lines + 1, qPrintable(scenario.name));
                lines = now;
            }
            for (const AppContext &context : contexts) {
                QCOMPARE(context.terminalId, std::optional<QString>(library.restaurant().pluginTerminalId()));
                // The trip goes through real text and not just the Json object, so a value that
                // changes when it is written out is caught as well.
                QCOMPARE(AppContext::fromJson(JsonText::parse(JsonText::dump(context.toJson()))), context);
                for (const QString &url : imageUrlsOf(context)) {
                    const auto [kind, key] = imageOf(url);
                    // The generator draws nothing for a key the restaurant does not have, so a
                    // misspelt picture in a scenario fails here with its address.
                    QVERIFY2(images.draw(kind, key).has_value(), qPrintable(url));
                }
            }
        }
        QVERIFY(sawConfig);
        QVERIFY(sawSecondHalf);
        QVERIFY(sawAnonymousOrder);
        QVERIFY(library.scenarios().first().frames.first().delay == std::chrono::milliseconds(0));
    }

    // The steps run after an order has been opened by contextAfter(). The pointer is a JSON
    // pointer into the resulting context, and the expected value is JSON text or the word absent.
    void actionsShapeTheContext_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("expected");
        // A bare key stands for one portion of the dish at its menu price.
        QTest::newRow("a line by key") << R"([{"add_line": "soup"}])" << "/order/orderItems/0/primary/cost" << R"("250.5")";
        // 250.5 x 2 = 501; amounts are written as text without trailing zeros.
        QTest::newRow("a line costs price times quantity")
            << R"([{"add_line": {"dish": "soup", "quantity": 2}}])" << "/order/orderItems/0/primary/cost" << R"("501")";
        // Modifiers may be bare keys or objects in the same list. The second one is checked:
        // cheese at 90 x 2 = 180.
        QTest::newRow("modifiers with the line")
            << R"([{"add_line": {"dish": "soup", "modifiers": ["cream", {"dish": "cheese", "quantity": "2"}]}}])"
            << "/order/orderItems/0/primary/modifiers/1/cost" << R"("180")";
        QTest::newRow("a modifier goes to the last line")
            << R"([{"add_line": "soup"}, {"add_line": "tea"}, {"add_modifier": "cream"}])"
            << "/order/orderItems/1/primary/modifiers/0/name" << R"("Сметана")";
        // Lines count from 0, so this reaches the soup although the tea was added last.
        QTest::newRow("a modifier to a given line")
            << R"([{"add_line": "soup"}, {"add_line": "tea"}, {"add_modifier": {"dish": "cream", "line": 0}}])"
            << "/order/orderItems/0/primary/modifiers/0/name" << R"("Сметана")";
        QTest::newRow("the second half")
            << R"([{"add_line": "pizza_a"}, {"second_half": "pizza_b"}])" << "/order/orderItems/0/secondary/cost" << R"("350")";
        // The "to" value selects the list: "second_half" puts the modifier under secondary, "line"
        // next to both halves, and without it the modifier goes under primary.
        QTest::newRow("a modifier on the second half")
            << R"([{"add_line": "pizza_a"}, {"second_half": "pizza_b"}, {"add_modifier": {"dish": "cheese", "to": "second_half"}}])"
            << "/order/orderItems/0/secondary/modifiers/0/cost" << R"("90")";
        QTest::newRow("a modifier on the whole line")
            << R"([{"add_line": "pizza_a"}, {"add_modifier": {"dish": "cheese", "to": "line"}}])"
            << "/order/orderItems/0/modifiers/0/name" << R"("Сыр")";
        // With no line given the last one is changed, and its cost is worked out again from the
        // price: 250.5 x 3 = 751.5.
        QTest::newRow("a new quantity recomputes the cost")
            << R"([{"add_line": "soup"}, {"set_quantity": {"quantity": "3"}}])" << "/order/orderItems/0/primary/cost"
            << R"("751.5")";
        // Negative indices count from the end: in an order of two lines -2 is the soup, so only
        // the tea is left.
        QTest::newRow("a line removed counted from the end")
            << R"([{"add_line": "soup"}, {"add_line": "tea"}, {"remove_line": -2}])" << "/order/orderItems"
            << R"([{"itemType":0,"primary":{"name":"Чай","quantity":"1","price":"120","cost":"120","modifiers":[]},"modifiers":[]}])";
        // The picture address is made from the client's key and the image prefix.
        QTest::newRow("a client with a drawn avatar")
            << R"([{"client": "ivan"}])" << "/order/client"
            << R"({"name":"Иван","surname":"Иванов","phoneNumber":"+7 900 000-00-00","cardNumber":"1234","imageUrl":"img:/avatar/ivan.png"})";
        QTest::newRow("a client taken away") << R"([{"client": "ivan"}, {"client": null}])" << "/order/client" << "absent";
        // Only the points are given, so the greeting has to survive from the restaurant's own
        // loyalty block: the step merges and does not replace.
        QTest::newRow("loyalty merged over the restaurant's")
            << R"([{"loyalty": {"clientPointsTotal": 50}}])" << "/order/loyalty/anonymousGreetingText" << R"("Добрый день")";
        QTest::newRow("loyalty points set") << R"([{"loyalty": {"clientPointsTotal": 50}}])"
                                            << "/order/loyalty/clientPointsTotal" << "50";
        QTest::newRow("promotions with their pictures")
            << R"([{"promotions": ["combo"]}])" << "/order/loyalty/promotions"
            << R"([{"name":"Комбо @GENERAL@−10%@GENERAL@","tags":["Обед"],"imageUrl":"img:/promo/combo.png"}])";
        // The count is derived from the list; the step itself does not give it.
        QTest::newRow("promotions counted") << R"([{"promotions": ["combo"]}])" << "/order/loyalty/promotionsApplied" << "1";
        QTest::newRow("recommendations from the menu")
            << R"([{"recommendations": ["tea"]}])" << "/order/loyalty/recommendations"
            << R"([{"name":"Чай","tags":[],"imageUrl":"img:/dish/tea.png","price":"120","weight":"400","weightType":"мл"}])";
        QTest::newRow("a discount") << R"([{"discount": "12.30"}])" << "/order/discountAmount" << R"("12.3")";
        QTest::newRow("the payment screen") << R"([{"screen": "OrderPayScreen"}])" << "/currentIikoScreen"
                                            << R"("OrderPayScreen")";
        QTest::newRow("the order paid") << R"([{"close_order": true}])" << "/order/status" << R"("Closed")";
        QTest::newRow("idle has no order") << R"([{"add_line": "soup"}, {"idle": true}])" << "/order" << "absent";
        QTest::newRow("idle closes the order on the POS") << R"([{"idle": true}])" << "/orderOpened" << "false";
        // The {images} placeholder becomes the prefix given to the compiler, here "img:".
        QTest::newRow("a context patch with an image")
            << R"([{"context": {"greetingLogoImage": "{images}/logo.png", "roundingRule": "None"}}])"
            << "/greetingLogoImage" << R"("img:/logo.png")";
        // A null in a patch removes the key, as in a JSON merge patch, and does not leave a null
        // behind.
        QTest::newRow("a context patch removes a value") << R"([{"context": {"greetingText": null}}])"
                                                         << "/greetingText" << "absent";
        // Order numbers are text in the context, so a JSON number is converted.
        QTest::newRow("a number as order number") << R"([{"open_order": {"number": 42}}])" << "/order/number" << R"("42")";
        QTest::newRow("a new order starts empty")
            << R"([{"add_line": "soup"}, {"open_order": {"number": "8"}}])" << "/order/orderItems" << "[]";
    }

    void actionsShapeTheContext()
    {
        QFETCH(QString, steps);
        QFETCH(QString, pointer);
        QFETCH(QString, expected);
        const Json context = contextAfter(steps);
        const Json::json_pointer at(pointer.toStdString());
        // Tested before any parsing, because the bare word is not valid JSON.
        if (expected == QLatin1String("absent")) {
            QVERIFY2(!context.contains(at), context.dump().c_str());
        } else {
            QVERIFY2(context.contains(at), context.dump().c_str());
            // The expected text is parsed and dumped as well, so spacing and escapes do not
            // matter, while the text "42" and the number 42 still differ.
            QCOMPARE(QString::fromStdString(context.at(at).dump()), QString::fromStdString(JsonText::parse(expected).dump()));
        }
    }

    void anOrderAddsUpExactly()
    {
        // Both halves count at their full price. The running total is 290.5 after the soup with
        // cream, 590.5, 940.5 with the second half, and 1030.5 with the cheese on the whole line.
        // The screen's model does the sum, from what the compiler wrote.
        const Json context = contextAfter(
            R"([{"add_line": {"dish": "soup", "modifiers": ["cream"]}}, {"add_line": "pizza_a"}, {"second_half": "pizza_b"},)"
            R"( {"add_modifier": {"dish": "cheese", "to": "line"}}])");
        const AppContext read = AppContext::fromJson(context);
        // 250.5 + 40 + 300 + 350 + 90
        QCOMPARE(read.order->getTotalPrice(), Decimal::parse(u"1030.5"));
    }

    // Here the document is compiled as it stands, with no order opened beforehand, so rows that
    // need one open it themselves. Messages begin with the path to the faulty value, with steps
    // counted from 0; rows that give only a path leave the wording of the reason open.
    void badStepsAreNamedWithTheirPlace_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown action") << R"({"steps": [{"ad_line": "soup"}]})" << "steps[0].ad_line: unknown action";
        QTest::newRow("unknown dish") << R"({"steps": [{"open_order": {}}, {"add_line": "borshch"}]})"
                                      << "steps[1].add_line.dish: unknown dish [borshch]";
        QTest::newRow("no open order") << R"({"steps": [{"add_line": "soup"}]})" << "steps[0].add_line: no order is open";
        // An order of one line has only index 0.
        QTest::newRow("no such line")
            << R"({"steps": [{"open_order": {}}, {"add_line": "soup"}, {"set_quantity": {"line": 3, "quantity": 1}}]})"
            << "steps[2].set_quantity.line: no line 3 in an order of 1 lines";
        QTest::newRow("a modifier for a missing second half")
            << R"({"steps": [{"open_order": {}}, {"add_line": "soup"}, {"add_modifier": {"dish": "cream", "to": "second_half"}}]})"
            << "steps[2].add_modifier.to: the line has no second half";
        QTest::newRow("unknown client") << R"({"steps": [{"open_order": {}}, {"client": "petr"}]})"
                                        << "steps[1].client: unknown client [petr]";
        QTest::newRow("unknown promotion") << R"({"steps": [{"open_order": {}}, {"promotions": ["gift"]}]})"
                                           << "steps[1].promotions: unknown promotion [gift]";
        QTest::newRow("negative delay") << R"({"steps": [{"after": -1, "idle": true}]})" << "steps[0].after: expected seconds";
        // 90000 s is 25 hours, above the limit of 86400 s.
        QTest::newRow("a delay of more than a day") << R"({"steps": [{"after": 90000, "idle": true}]})"
                                                    << "steps[0].after: expected seconds";
        QTest::newRow("a delay as text") << R"({"steps": [{"after": "5", "idle": true}]})" << "steps[0].after: expected seconds";
        QTest::newRow("loyalty of the wrong type")
            << R"({"steps": [{"open_order": {}}, {"loyalty": {"clientPointsTotal": "many"}}]})"
            << "steps[1].loyalty.clientPointsTotal";
        QTest::newRow("a context the screen cannot read") << R"({"steps": [{"context": {"roundingRule": "Sideways"}}]})"
                                                          << "steps[0].context.roundingRule";
        QTest::newRow("no steps") << R"({"steps": []})" << "steps: a scenario needs at least one step";
        QTest::newRow("unknown top-level key") << R"({"stepz": []})" << "stepz: unknown key";
        QTest::newRow("configuration of the wrong type")
            << R"({"steps": [{"update_config": {"session_timeout_minutes": "long"}}]})"
            << "steps[0].update_config.session_timeout_minutes";
        // False is refused and not quietly treated as a step that does nothing.
        QTest::newRow("idle false") << R"({"steps": [{"idle": false}]})" << "steps[0].idle: expected true";
        QTest::newRow("a modifier quantity that is no number")
            << R"({"steps": [{"open_order": {}}, {"add_line": {"dish": "soup", "modifiers": [{"dish": "cream", "quantity": "lots"}]}}]})"
            << "steps[1].add_line.modifiers[0].quantity";
        QTest::newRow("a step that is no object") << R"({"steps": ["soup"]})" << "steps[0]: expected object";
        QTest::newRow("a line index that is no number") << R"({"steps": [{"open_order": {}}, {"add_line": "soup"}, {"remove_line": "last"}]})"
                                                        << "steps[2].remove_line: expected a line index";
    }

    void badStepsAreNamedWithTheirPlace()
    {
        QFETCH(QString, document);
        QFETCH(QString, message);
        try {
            // Must throw. An exception of another type is not caught below and fails the test as
            // well.
            fixtureCompiler().compile(JsonText::parse(document), QStringLiteral("broken"));
            QFAIL("compiled");
        } catch (const JsonDecodeError &error) {
            // The place has to come first in the message, so finding it somewhere in the text is
            // not enough.
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(message), error.what());
        }
    }

    void framesCarryTheirDelayAndWhatTheyPublish()
    {
        const Scenario scenario =
            fixtureCompiler().load(testDataPath(QStringLiteral("simulator/short.scenario.json")));
        QCOMPARE(scenario.name, QStringLiteral("Короткий"));
        QCOMPARE(scenario.frames.size(), 6);
        QCOMPARE(scenario.frames[0].delay, std::chrono::milliseconds(0));
        QCOMPARE(scenario.frames[2].delay, std::chrono::milliseconds(1500));
        QCOMPARE(scenario.frames[2].title, QStringLiteral("Суп"));
        // A step that only changes the configuration publishes no context.
        QVERIFY(!scenario.frames[3].context.has_value());
        QCOMPARE(scenario.frames[3].config->sessionTimeoutMinutes, std::optional<qint64>(30));
        // An absent value means no change, which is why the PIN survives when this frame is
        // applied.
        QVERIFY(!scenario.frames[3].config->settingsPin.has_value());
        // Index 3 is left out, as it is the configuration step checked above.
        for (int i : {0, 1, 2, 4, 5}) {
            QVERIFY(scenario.frames[i].context.has_value());
            QVERIFY(!scenario.frames[i].config.has_value());
        }
        // The idle context comes from the restaurant.
        const AppContext &idle = *scenario.frames[0].context;
        QCOMPARE(idle.greetingPromoImages, (QStringList{"img:/greeting/first.png", "img:/greeting/second.png"}));
        QCOMPARE(idle.greetingLogoImage, std::optional<QString>("img:/logo.png"));
        QCOMPARE(idle.greetingText, std::optional<QString>("Здравствуйте!"));
        QCOMPARE(idle.roundingRule, RoundingRule::up);
        QCOMPARE(idle.terminalId, std::optional<QString>("pos-terminal-1"));
        // The same scenario gives the same order id every time.
        QCOMPARE(fixtureCompiler().load(testDataPath(QStringLiteral("simulator/short.scenario.json"))).frames[1].context->order->id,
                 scenario.frames[1].context->order->id);
    }

    void aFolderLoadsItsScenariosAndSkipsBrokenOnes()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        QFile::copy(testDataPath(QStringLiteral("simulator/restaurant.json")), dir.filePath(QStringLiteral("restaurant.json")));
        // Saved as b so that it sorts between the two broken files: loading has to go on past a
        // broken one on either side.
        QFile::copy(testDataPath(QStringLiteral("simulator/short.scenario.json")), dir.filePath(QStringLiteral("b.scenario.json")));
        // The two broken files fail at different stages: this one is cut off and is not JSON,
        // while c is valid JSON with a dish that is not on the menu.
        writeFile(dir.filePath(QStringLiteral("a.scenario.json")), "{\"steps\": [");
        writeFile(dir.filePath(QStringLiteral("c.scenario.json")), R"({"steps": [{"open_order": {}}, {"add_line": "borshch"}]})");
        // Lacks the .scenario.json ending, so it is neither loaded nor listed as skipped; the
        // counts below depend on that.
        writeFile(dir.filePath(QStringLiteral("notes.json")), "not a scenario");
        const ScenarioLibrary library = ScenarioLibrary::load(dir.path(), kImages);
        QCOMPARE(library.scenarios().size(), 1);
        QCOMPARE(library.scenarios().first().name, QStringLiteral("Короткий"));
        QCOMPARE(library.skipped().size(), 2);
        QVERIFY2(library.skipped()[0].startsWith(QStringLiteral("a.scenario.json: ")), qPrintable(library.skipped()[0]));
        QVERIFY2(library.skipped()[1].startsWith(QStringLiteral("c.scenario.json: steps[1].add_line.dish: unknown dish [borshch]")),
                 qPrintable(library.skipped()[1]));
        QVERIFY(env.log().contains(QStringLiteral("Сценарий пропущен: c.scenario.json")));
    }

    void aScenarioFileLoadsWithTheRestaurantBesideIt()
    {
        // Given a file instead of a folder, load() takes that one scenario and reads
        // restaurant.json from the same folder.
        const ScenarioLibrary library =
            ScenarioLibrary::load(testDataPath(QStringLiteral("simulator/short.scenario.json")), kImages);
        QCOMPARE(library.scenarios().size(), 1);
        QCOMPARE(library.restaurant().pluginTerminalId(), QStringLiteral("pos-terminal-1"));
    }

    // For the restaurant column, an empty text means no file, "fixture" means a copy of the test
    // data, and anything else is written as the file's content. An empty scenario likewise leaves
    // the file out.
    void whatCannotBePlayedIsRefused_data()
    {
        QTest::addColumn<QString>("restaurant");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("pointAtScenario");
        QTest::addColumn<QString>("message");
        const QString good = QString::fromUtf8(readTestData(QStringLiteral("simulator/short.scenario.json")));
        QTest::newRow("no restaurant") << "" << good << false << "restaurant.json: cannot be read";
        QTest::newRow("restaurant without launch payload")
            << R"({"greeting": {}})" << good << false << "restaurant.json: launch_payload: ";
        QTest::newRow("no scenario") << "fixture" << "" << false << "no usable *.scenario.json file";
        // A broken scenario that is named directly is an error of its own, whereas in a folder it
        // would only be skipped.
        QTest::newRow("the one scenario is broken") << "fixture" << R"({"steps": [{"ad_line": 1}]})" << true
                                                    << "s.scenario.json: steps[0].ad_line: unknown action";
    }

    void whatCannotBePlayedIsRefused()
    {
        QFETCH(QString, restaurant);
        QFETCH(QString, scenario);
        QFETCH(bool, pointAtScenario);
        QFETCH(QString, message);
        TestEnvironment env;
        QTemporaryDir dir;
        if (restaurant == QLatin1String("fixture")) {
            QFile::copy(testDataPath(QStringLiteral("simulator/restaurant.json")), dir.filePath(QStringLiteral("restaurant.json")));
        } else if (!restaurant.isEmpty()) {
            writeFile(dir.filePath(QStringLiteral("restaurant.json")), restaurant.toUtf8());
        }
        if (!scenario.isEmpty()) {
            writeFile(dir.filePath(QStringLiteral("s.scenario.json")), scenario.toUtf8());
        }
        try {
            // The result is dropped: only the exception matters.
            ScenarioLibrary::load(pointAtScenario ? dir.filePath(QStringLiteral("s.scenario.json")) : dir.path(), kImages);
            QFAIL("loaded");
        } catch (const ScenarioError &error) {
            // Searched for anywhere in the message, as the temporary folder has a different path
            // on each run and cannot be part of the expected text.
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
    }

    void aMissingPathIsRefused()
    {
        try {
            ScenarioLibrary::load(QStringLiteral("/nonexistent/scenarios"), kImages);
            QFAIL("loaded");
        } catch (const ScenarioError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("/nonexistent/scenarios: no such file or folder"));
        }
    }

    // Each row puts one bad value into an otherwise good restaurant, so the error can only come
    // from that value. Errors name the place with dots where the pointer has slashes.
    void restaurantValuesAreChecked_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("one colour") << "/menu/soup/colors" << "[\"#ffffff\"]" << "menu.soup.colors: expected two colours";
        QTest::newRow("not a colour") << "/menu/soup/colors" << "[\"#ffffff\", \"beige\"]" << "menu.soup.colors: not a colour";
        // Replaces the whole dish, which is how the name goes missing.
        QTest::newRow("a dish without name") << "/menu/tea" << R"({"price": "1"})" << "menu.tea.name";
        QTest::newRow("a price that is no number") << "/menu/tea/price" << R"("free")" << "menu.tea.price";
        QTest::newRow("a code without seconds") << "/payload_codes/111111" << R"("soon")" << "payload_codes.111111";
        QTest::newRow("no plugin terminal") << "/launch_payload/connection/terminal_id" << R"("")"
                                            << "launch_payload.connection.terminal_id: must not be empty";
        QTest::newRow("a client without name") << "/clients/ivan/name" << R"("")" << "clients.ivan.name";
        QTest::newRow("an unknown rounding rule") << "/rounding_rule" << R"("Sideways")" << "rounding_rule";
    }

    void restaurantValuesAreChecked()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Json json = JsonText::parse(readTestData(QStringLiteral("simulator/restaurant.json")));
        // Indexing with a pointer overwrites the value already there; the rest of the fixture
        // stays as it was read.
        json[Json::json_pointer(pointer.toStdString())] = JsonText::parse(value);
        try {
            Restaurant::fromJson(json);
            QFAIL("read");
        } catch (const JsonDecodeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(message), error.what());
        }
    }

    void restaurantReadsItsMenu()
    {
        const Restaurant restaurant = fixtureRestaurant();
        QCOMPARE(restaurant.menu.size(), 6);
        const MenuDish &soup = restaurant.menu[QStringLiteral("soup")];
        QCOMPARE(soup.price, Decimal::parse(u"250.5"));
        // The dish's colour comes from its hexadecimal text, here #aa3300.
        QCOMPARE(soup.color, QColor(0xaa, 0x33, 0x00));
        // Without colours a dish still gets two, always the same.
        const MenuDish &tea = restaurant.menu[QStringLiteral("tea")];
        QVERIFY(tea.color.isValid() && tea.accent.isValid());
        // The fixture is read a second time, so colours chosen at random on loading would differ
        // here.
        QCOMPARE(fixtureRestaurant().menu[QStringLiteral("tea")].color, tea.color);
        // The value is a number of seconds, so this code stands for five minutes.
        QCOMPARE(restaurant.payloadCodes.value(QStringLiteral("111111")), 300);
        QCOMPARE(restaurant.slides.size(), 2);
        QCOMPARE(restaurant.loyalty.anonymousQrData, QStringLiteral("https://example.com/card"));
    }
};

GS_TEST_MAIN(TestSimulatorScenarios)
#include "test_simulator_scenarios.moc"
