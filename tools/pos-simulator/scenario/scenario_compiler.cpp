/*
 * Compiles a scenario document into the frames to publish. compile() starts from the idle context
 * and passes that one AppContext through the steps in order; compileStep() applies a step's
 * actions to it and stores a copy in the frame, so a step builds on what earlier ones left.
 * StepContext gives the actions checked access to the menu, the open order and its lines. Errors
 * are thrown with a relative path that grows on the way out, and load() puts the file name in
 * front.
 */
#include "scenario/scenario_compiler.h"

#include "scenario/scenario_error.h"
#include "support/json/decimal_converter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace {

// Used both for the starting context and by the "idle" action, so the two show the same screen.
const QString kIdleScreen = QStringLiteral("MainScreen");
const QString kOrderScreen = QStringLiteral("OrderEditScreen");
const QString kOrderNew = QStringLiteral("New");
const QString kOrderClosed = QStringLiteral("Closed");
// A day: longer waits are typing mistakes.
constexpr double kLongestWait = 86400;
// Order ids are derived from this value; changing it changes the id of every compiled order.
const QUuid kOrderIdNamespace(QStringLiteral("{9b0e6f0c-1f3a-4c55-8d2e-4f3b7a6c5d10}"));

// compileStep() refuses a step with a key that is not in this list, so a new action has to be
// added here as well as there.
const QStringList &stepKeys()
{
    static const QStringList keys = {
        QStringLiteral("title"),        QStringLiteral("after"),         QStringLiteral("idle"),
        QStringLiteral("open_order"),   QStringLiteral("screen"),        QStringLiteral("add_line"),
        QStringLiteral("add_modifier"), QStringLiteral("second_half"),   QStringLiteral("set_quantity"),
        QStringLiteral("remove_line"),  QStringLiteral("client"),        QStringLiteral("loyalty"),
        QStringLiteral("promotions"),   QStringLiteral("recommendations"), QStringLiteral("discount"),
        QStringLiteral("close_order"),  QStringLiteral("context"),       QStringLiteral("update_config"),
    };
    return keys;
}

bool has(const Json &object, const char *key)
{
    return object.contains(key);
}

// A decimal given as a JSON number or as text.
Decimal readDecimal(const Json &value)
{
    if (value.is_null()) {
        throw JsonDecodeError({}, "expected a number, got null");
    }
    return DecimalConverter::fromJson(value);
}

// A missing member and a null both give the fallback. A value that cannot be read is reported
// under `key`.
Decimal decimalMember(const Json &object, const char *key, const Decimal &fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    return JsonRead::member(key, [&] { return readDecimal(*it); });
}

// Returns nullopt for a missing member or a null, so that the caller picks the default. A number
// written as 2.0 is refused, since the parser stores it as floating point.
std::optional<int> intMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_number_integer()) {
        throw JsonDecodeError(key, "expected a whole number, got " + JsonText::typeName(*it));
    }
    return it->get<int>();
}

// For actions that are plain switches: "idle": false is an error and not a silent no-op. The path
// is empty because the calling member() adds the action's name.
void requireTrue(const Json &value)
{
    if (!value.is_boolean() || !value.get<bool>()) {
        throw JsonDecodeError({}, "expected true");
    }
}

// Every "{images}" in the texts of `value` replaced by `base`.
void substituteImages(Json &value, const std::string &base)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        const std::string placeholder = "{images}";
        // The search goes on behind the inserted text, so a base that itself contains the
        // placeholder is not expanded again and the loop ends. With base "B", "{images}/a
        // {images}/b" becomes "B/a {images}/b", is searched from index 1 and ends as "B/a B/b".
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + base.size())) {
            text.replace(at, placeholder.size(), base);
        }
        value = text;
    } else if (value.is_structured()) {
        // Walks arrays and objects alike; in an object just the values are changed, not the member
        // names.
        for (Json &element : value) {
            substituteImages(element, base);
        }
    }
}

} // namespace

// The state one step works on, with the look-ups its actions need.
class ScenarioCompiler::StepContext {
public:
    // Keeps references to both arguments, so it must not outlive the compileStep() call that
    // creates it. Changes made through it land directly in the caller's context.
    StepContext(const ScenarioCompiler &compiler, AppContext &context) : m_compiler(compiler), m_context(context) {}

    // The reference points into the compiler's own menu, so it stays valid while the step is
    // compiled.
    const MenuDish &dish(const QString &key) const
    {
        const auto it = m_compiler.m_restaurant.menu.constFind(key);
        if (it == m_compiler.m_restaurant.menu.constEnd()) {
            throw JsonDecodeError("dish", "unknown dish [" + key.toStdString() + "]");
        }
        return *it;
    }

    // "dish" or {"dish": "...", ...}: the dish and the object (empty for the short form).
    std::pair<const MenuDish *, Json> dishReference(const Json &value) const
    {
        if (value.is_string()) {
            // The empty object lets callers look up "quantity", "line" or "modifiers" the same way
            // for both forms; for the short form they find nothing and use their defaults.
            return {&dish(JsonText::toQString(value.get<std::string>())), Json::object()};
        }
        if (!value.is_object()) {
            throw JsonDecodeError({}, "expected a dish key or an object, got " + JsonText::typeName(value));
        }
        const QString key = JsonRead::requiredString(value, "dish");
        return {&dish(key), value};
    }

    // The gate for actions that need an order: it throws when none is open. It can hand out a
    // mutable order from a const method because the context is held by reference.
    Order &order() const
    {
        if (!m_context.order) {
            throw JsonDecodeError({}, "no order is open (use open_order first)");
        }
        return *m_context.order;
    }

    // The index of the line named by "line" in `object`; the last line when it names none.
    int lineIndex(const Json &object) const
    {
        const int count = int(order().orderItems.size());
        const std::optional<int> given = intMember(object, "line");
        // A negative index counts from the end, and a missing one counts as -1. With three lines,
        // none given or -1 becomes 2, and -3 becomes 0; -4 becomes -1 and is refused below, as is
        // 3. In an empty order -1 stays -1, so the default fails too.
        const int index = given.value_or(-1) < 0 ? given.value_or(-1) + count : *given;
        if (index < 0 || index >= count) {
            throw JsonDecodeError("line", "no line " + std::to_string(given.value_or(-1)) + " in an order of "
                                              + std::to_string(count) + " lines");
        }
        return index;
    }

    // The reference points into the order's list, so it must not be used after a line is added or
    // removed.
    OrderItem &line(const Json &object) const { return order().orderItems[lineIndex(object)]; }

    // Copies name and price from the dish and derives the cost: price 250 and quantity 2 give 500.
    // Whoever changes the quantity later has to work out the cost again, as "set_quantity" does.
    static ProductItem product(const MenuDish &dish, const Decimal &quantity)
    {
        ProductItem item;
        item.name = dish.name;
        item.quantity = quantity;
        item.price = dish.price;
        item.cost = dish.price * quantity;
        return item;
    }

    // The cost covers the modifier's own quantity and is not multiplied by that of the line it is
    // added to.
    static ModifierItem modifier(const MenuDish &dish, const Decimal &quantity)
    {
        ModifierItem item;
        item.name = dish.name;
        item.quantity = quantity;
        item.price = dish.price;
        item.cost = dish.price * quantity;
        return item;
    }

    ModifierItem modifierFrom(const Json &value) const
    {
        const auto reference = dishReference(value);
        return modifier(*reference.first, decimalMember(reference.second, "quantity", Decimal(1)));
    }

    AppContext &context() const { return m_context; }
    const ScenarioCompiler &compiler() const { return m_compiler; }

private:
    const ScenarioCompiler &m_compiler;
    AppContext &m_context;
};

ScenarioCompiler::ScenarioCompiler(Restaurant restaurant, QString imagesBaseUrl)
    : m_restaurant(std::move(restaurant)), m_imagesBaseUrl(std::move(imagesBaseUrl))
{
}

// The base is joined with a slash, so it should come without one at the end. Kind "dish" and key
// "soup" give the base followed by "/dish/soup.png".
QString ScenarioCompiler::imageUrl(const QString &kind, const QString &key) const
{
    return QStringLiteral("%1/%2/%3.png").arg(m_imagesBaseUrl, kind, key);
}

// The state before the first step: the terminal, the greeting and its pictures, the rounding rule,
// and no order.
AppContext ScenarioCompiler::idleContext() const
{
    AppContext context;
    context.terminalId = m_restaurant.pluginTerminalId();
    if (!m_restaurant.greetingText.isEmpty()) {
        context.greetingText = m_restaurant.greetingText;
    }
    context.greetingLogoImage = m_imagesBaseUrl + QStringLiteral("/logo.png");
    context.roundingRule = m_restaurant.roundingRule;
    for (const GreetingSlide &slide : m_restaurant.slides) {
        context.greetingPromoImages.append(imageUrl(QStringLiteral("greeting"), slide.key));
    }
    context.currentIikoScreen = kIdleScreen;
    context.orderOpened = false;
    return context;
}

Scenario ScenarioCompiler::load(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ScenarioError((name + QStringLiteral(": cannot be read: ") + file.errorString()).toStdString());
    }
    try {
        // The file name without its last suffix serves as the name when the document has none:
        // "lunch.v2.json" gives "lunch.v2". The path is set afterwards, because compile() does not
        // know it.
        Scenario scenario = compile(JsonText::parse(file.readAll()), QFileInfo(path).completeBaseName());
        scenario.file = path;
        return scenario;
    } catch (const JsonDecodeError &error) {
        throw ScenarioError(name.toStdString() + ": " + error.what());
    }
}

Scenario ScenarioCompiler::compile(const Json &document, const QString &fallbackName) const
{
    JsonRead::requireObject(document);
    for (auto it = document.begin(); it != document.end(); ++it) {
        // Unknown keys are errors, so a misspelt "steps" is named as such before its absence is
        // noticed.
        if (it.key() != "name" && it.key() != "steps") {
            throw JsonDecodeError(it.key(), "unknown key (a scenario has \"name\" and \"steps\")");
        }
    }
    Scenario scenario;
    scenario.name = JsonRead::stringOr(document, "name", fallbackName);
    const Json &steps = JsonRead::requiredArray(document, "steps");
    if (steps.empty()) {
        throw JsonDecodeError("steps", "a scenario needs at least one step");
    }
    // Shared by all steps of this scenario and created anew for each compile() call, so nothing
    // carries over between scenarios.
    AppContext context = idleContext();
    int index = 0;
    for (const Json &step : steps) {
        const std::string segment = "steps[" + std::to_string(index) + "]";
        try {
            if (!step.is_object()) {
                throw JsonDecodeError({}, "expected object, got " + JsonText::typeName(step));
            }
            // The index counts from 0 and goes into the error path, the default title and the ids
            // of orders opened in the step.
            scenario.frames.append(compileStep(step, index, scenario.name, context));
        } catch (const JsonDecodeError &error) {
            throw error.within(segment);
        }
        ++index;
    }
    return scenario;
}

// Applies the actions in the fixed order of the blocks below, whatever the order of the keys in
// the step. One step can therefore open an order, add a line and set its client. An exception may
// leave `context` half changed, which does no harm because compile() gives up the whole scenario.
ScenarioFrame ScenarioCompiler::compileStep(const Json &step, int index, const QString &scenarioName,
                                            AppContext &context) const
{
    // Checks all keys before the first action touches the context.
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (!stepKeys().contains(JsonText::toQString(it.key()))) {
            throw JsonDecodeError(it.key(), "unknown action");
        }
    }
    const StepContext on(*this, context);
    ScenarioFrame frame;
    frame.title = JsonRead::stringOr(step, "title", QStringLiteral("шаг %1").arg(index + 1));
    const double after = JsonRead::member("after", [&] {
        const auto it = step.find("after");
        if (it == step.end() || it->is_null()) {
            return 0.0;
        }
        // Written as a negated comparison so that a value that is not a number would fail as well.
        // Both limits, 0 and 86400, are accepted.
        if (!it->is_number() || !(it->get<double>() >= 0) || it->get<double>() > kLongestWait) {
            throw JsonDecodeError({}, "expected seconds (a number from 0 to 86400)");
        }
        return it->get<double>();
    });
    // Rounds to whole milliseconds, so 1.5 becomes 1500 and a product just below a whole number
    // does not lose one.
    frame.delay = std::chrono::milliseconds(qint64(std::llround(after * 1000)));

    // Runs ahead of the order actions: a step with "idle" and "open_order" ends with the new order
    // open, while "idle" together with "add_line" alone fails for want of an order.
    if (has(step, "idle")) {
        JsonRead::member("idle", [&] {
            requireTrue(step["idle"]);
            context.order.reset();
            context.orderOpened = false;
            context.currentIikoScreen = kIdleScreen;
            return 0;
        });
    }
    if (has(step, "open_order")) {
        JsonRead::member("open_order", [&] {
            const Json &value = step["open_order"];
            JsonRead::requireObject(value);
            Order order;
            const auto number = value.find("number");
            // The number may be written as an integer or as text: 1024 and "1024" give the same
            // order number. Without one the order has no number.
            if (number != value.end() && number->is_number_integer()) {
                order.number = QString::number(number->get<qint64>());
            } else {
                order.number = JsonRead::nullableString(value, "number");
            }
            // A name-based id, so compiling the same scenario again gives the same order id. Order
            // 12 opened in the first step of "Lunch" is named "Lunch/0/12"; the step index keeps
            // orders apart that share a number.
            order.id = QUuid::createUuidV5(kOrderIdNamespace,
                                           QStringLiteral("%1/%2/%3").arg(scenarioName).arg(index).arg(order.number.value_or(QString())))
                           .toString(QUuid::WithoutBraces);
            order.status = kOrderNew;
            order.loyalty = m_restaurant.loyalty;
            // Replaces an order that is still open, together with its lines and client.
            context.order = order;
            context.orderOpened = true;
            context.currentIikoScreen = kOrderScreen;
            return 0;
        });
    }
    // Comes after "idle" and "open_order", so it overrides the screen that either of them set in
    // the same step.
    if (has(step, "screen")) {
        context.currentIikoScreen = JsonRead::member("screen", [&] { return JsonRead::requiredString(step, "screen"); });
    }
    if (has(step, "add_line")) {
        JsonRead::member("add_line", [&] {
            const auto reference = on.dishReference(step["add_line"]);
            const MenuDish &menuDish = *reference.first;
            const Json &object = reference.second;
            OrderItem line;
            // The item type is 0 unless the step gives one.
            line.itemType = intMember(object, "item_type").value_or(0);
            line.primary = StepContext::product(menuDish, decimalMember(object, "quantity", Decimal(1)));
            const auto modifiers = object.find("modifiers");
            if (modifiers != object.end() && !modifiers->is_null()) {
                if (!modifiers->is_array()) {
                    throw JsonDecodeError("modifiers", "expected list, got " + JsonText::typeName(*modifiers));
                }
                for (std::size_t i = 0; i < modifiers->size(); ++i) {
                    line.primary.modifiers.append(JsonRead::member(
                        ("modifiers[" + std::to_string(i) + "]").c_str(), [&] { return on.modifierFrom((*modifiers)[i]); }));
                }
            }
            // Appended only when the line is complete. The open order is looked up here and not
            // earlier, so an unknown dish is reported before a missing order.
            on.order().orderItems.append(line);
            return 0;
        });
    }
    if (has(step, "add_modifier")) {
        JsonRead::member("add_modifier", [&] {
            const Json &value = step["add_modifier"];
            const ModifierItem modifier = on.modifierFrom(value);
            // The short form names neither a line nor a target, so the modifier goes to the main
            // product of the last line.
            const Json object = value.is_object() ? value : Json::object();
            OrderItem &line = on.line(object);
            const QString to = JsonRead::stringOr(object, "to", QStringLiteral("product"));
            if (to == QLatin1String("product")) {
                line.primary.modifiers.append(modifier);
            } else if (to == QLatin1String("second_half")) {
                // "add_modifier" runs before "second_half", so the half has to come from an
                // earlier step.
                if (!line.secondary) {
                    throw JsonDecodeError("to", "the line has no second half");
                }
                line.secondary->modifiers.append(modifier);
            } else if (to == QLatin1String("line")) {
                line.modifiers.append(modifier);
            } else {
                throw JsonDecodeError("to", "expected product, second_half or line");
            }
            return 0;
        });
    }
    if (has(step, "second_half")) {
        JsonRead::member("second_half", [&] {
            const auto reference = on.dishReference(step["second_half"]);
            // Replaces a second half the line already has, including its modifiers. Without "line"
            // it goes to the last line, which may be the one added in this same step.
            on.line(reference.second).secondary = StepContext::product(*reference.first, decimalMember(reference.second, "quantity", Decimal(1)));
            return 0;
        });
    }
    if (has(step, "set_quantity")) {
        JsonRead::member("set_quantity", [&] {
            const Json &object = step["set_quantity"];
            JsonRead::requireObject(object);
            if (!has(object, "quantity")) {
                throw JsonDecodeError("quantity", "required");
            }
            ProductItem &product = on.line(object).primary;
            product.quantity = decimalMember(object, "quantity", Decimal(1));
            // Keeps the cost in step with the quantity: price 250 and quantity 3 give 750. Only
            // the main product changes; its modifiers and the second half keep their quantities
            // and costs.
            product.cost = product.price * product.quantity;
            return 0;
        });
    }
    if (has(step, "remove_line")) {
        JsonRead::member("remove_line", [&] {
            // Wraps the bare index in an object because lineIndex() reads it from a "line" member;
            // -1 thus removes the last line.
            Json object = Json::object();
            object["line"] = step["remove_line"];
            // Needed before lineIndex(), which takes a null for "no line given" and would pick the
            // last line.
            if (!step["remove_line"].is_number_integer()) {
                throw JsonDecodeError({}, "expected a line index");
            }
            on.order().orderItems.removeAt(on.lineIndex(object));
            return 0;
        });
    }
    if (has(step, "client")) {
        JsonRead::member("client", [&] {
            const Json &value = step["client"];
            // Looked up first, so that even removing the client with null requires an open order.
            Order &order = on.order();
            if (value.is_null()) {
                order.client.reset();
                return 0;
            }
            if (!value.is_string()) {
                throw JsonDecodeError({}, "expected a client key or null");
            }
            const QString key = JsonText::toQString(value.get<std::string>());
            const auto it = m_restaurant.clients.constFind(key);
            if (it == m_restaurant.clients.constEnd()) {
                throw JsonDecodeError({}, "unknown client [" + key.toStdString() + "]");
            }
            // A copy, so the picture address filled in below does not alter the restaurant's
            // client.
            Client client = *it;
            if (client.imageUrl.isEmpty()) {
                client.imageUrl = imageUrl(QStringLiteral("avatar"), key);
            }
            order.client = client;
            return 0;
        });
    }
    if (has(step, "loyalty")) {
        JsonRead::member("loyalty", [&] {
            const Json &patch = step["loyalty"];
            JsonRead::requireObject(patch);
            Order &order = on.order();
            // Patches the loyalty as JSON: members not named in the patch keep their values, a
            // null removes a member, and an array replaces the old one as a whole. Reading the
            // result back checks the patched values.
            Json loyalty = JsonWrite::toTree(order.loyalty);
            loyalty.merge_patch(patch);
            order.loyalty = JsonRead::fromTree<Loyalty>(loyalty);
            return 0;
        });
    }
    if (has(step, "promotions")) {
        JsonRead::member("promotions", [&] {
            Order &order = on.order();
            QList<Promotion> promotions;
            for (const QString &key : JsonRead::stringList(step, "promotions")) {
                const auto it = m_restaurant.promotions.constFind(key);
                if (it == m_restaurant.promotions.constEnd()) {
                    throw JsonDecodeError({}, "unknown promotion [" + key.toStdString() + "]");
                }
                Promotion promotion;
                promotion.name = it->name;
                promotion.tags = it->tags;
                promotion.imageUrl = imageUrl(QStringLiteral("promo"), key);
                promotions.append(promotion);
            }
            // The list replaces the previous one and the count follows it, so an empty list clears
            // both. Running after "loyalty", it also overrides promotions patched in the same
            // step.
            order.loyalty.promotions = promotions;
            order.loyalty.promotionsApplied = promotions.size();
            return 0;
        });
    }
    if (has(step, "recommendations")) {
        JsonRead::member("recommendations", [&] {
            Order &order = on.order();
            QList<Recommendation> recommendations;
            for (const QString &key : JsonRead::stringList(step, "recommendations")) {
                // Recommendations refer to dishes of the menu, so name, tags, price and weight
                // come from there. As with promotions, the new list replaces the old one.
                const MenuDish &dish = on.dish(key);
                Recommendation recommendation;
                recommendation.name = dish.name;
                recommendation.tags = dish.tags;
                recommendation.imageUrl = imageUrl(QStringLiteral("dish"), key);
                recommendation.price = dish.price;
                recommendation.weight = dish.weight;
                recommendation.weightType = dish.weightType;
                recommendations.append(recommendation);
            }
            order.loyalty.recommendations = recommendations;
            return 0;
        });
    }
    if (has(step, "discount")) {
        JsonRead::member("discount", [&] {
            // Sets the order's discount as an amount and leaves the costs of the lines alone. A
            // null is refused, so a discount is taken back with 0.
            on.order().discountAmount = readDecimal(step["discount"]);
            return 0;
        });
    }
    if (has(step, "close_order")) {
        JsonRead::member("close_order", [&] {
            requireTrue(step["close_order"]);
            // Changes just the status: the order stays in the context with its lines until "idle"
            // or another "open_order" in a later step.
            on.order().status = kOrderClosed;
            return 0;
        });
    }
    if (has(step, "context")) {
        JsonRead::member("context", [&] {
            Json patch = step["context"];
            JsonRead::requireObject(patch);
            // Done on the patch before merging, so texts already in the context are not searched.
            substituteImages(patch, m_imagesBaseUrl.toStdString());
            Json json = context.toJson();
            json.merge_patch(patch);
            // The last action on the context, so it has the final say over the others in this
            // step, and later steps go on from its result. Assigning to the same object keeps the
            // reference held by `on` valid.
            context = AppContext::fromJson(json);
            return 0;
        });
    }
    if (has(step, "update_config")) {
        // Goes into this frame alone; unlike the context it is not carried over to later steps.
        frame.config = JsonRead::member("update_config", [&] {
            const Json &value = step["update_config"];
            JsonRead::requireObject(value);
            return TerminalConfigData::fromJson(value);
        });
    }

    // Decides whether the frame publishes the context too. A step with just "after" and
    // "update_config" sends the configuration alone; adding "screen" sends both. A step with
    // nothing but a title has no configuration, so it publishes the unchanged context again.
    bool onlyConfig = frame.config.has_value();
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (it.key() != "update_config" && it.key() != "title" && it.key() != "after") {
            onlyConfig = false;
        }
    }
    if (!onlyConfig) {
        // A copy, so the changes of later steps do not reach frames already compiled.
        frame.context = context;
    }
    return frame;
}
