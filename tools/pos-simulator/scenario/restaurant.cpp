/*
 * Reads the restaurant's JSON into a Restaurant: load() reads and parses the file, and fromJson()
 * decodes the tree with the small readers above it. A reader reports a bad value by a path
 * relative to its own object, and the callers put their segment in front while the error travels
 * up. load() finally turns the decoding error into a ScenarioError that starts with the file name.
 * Pictures get their colours here too, either from the JSON or derived from the key.
 */
#include "scenario/restaurant.h"

#include "scenario/scenario_error.h"
#include "support/tools/tools_mapper.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The two colours of a picture: "colors": ["#main", "#accent"], or colours derived from the key.
std::pair<QColor, QColor> readColors(const Json &json, const QString &key)
{
    const QStringList texts = JsonRead::stringList(json, "colors");
    if (texts.isEmpty()) {
        // The remainder is taken while the hash is still unsigned, so the hue lies in 0 to 359.
        // The accent's hue is 40 degrees further and wraps: 350 gives (350 + 40) % 360 = 30.
        const int hue = int(qHash(key) % 360);
        return {QColor::fromHsv(hue, 140, 170), QColor::fromHsv((hue + 40) % 360, 60, 245)};
    }
    if (texts.size() != 2) {
        throw JsonDecodeError("colors", "expected two colours, got " + std::to_string(texts.size()));
    }
    try {
        return {ToolsMapper::asColor(texts[0]), ToolsMapper::asColor(texts[1])};
    } catch (const std::exception &error) {
        // Rethrown as JsonDecodeError because the callers up to load() catch just that type to add
        // their part of the path.
        throw JsonDecodeError("colors", std::string("not a colour: ") + error.what());
    }
}

// Each member of the object under `key`, read by `reader(key, value)`.
template <class T, class F>
QMap<QString, T> readKeyed(const Json &json, const char *key, F reader)
{
    QMap<QString, T> result;
    const auto it = json.find(key);
    // A missing member and an explicit null both mean an empty map.
    if (it == json.end() || it->is_null()) {
        return result;
    }
    if (!it->is_object()) {
        throw JsonDecodeError(key, "expected object, got " + JsonText::typeName(*it));
    }
    for (auto member = it->begin(); member != it->end(); ++member) {
        const std::string segment = std::string(key) + "." + member.key();
        // Checked outside the try block: this error already carries the full segment, and the
        // handler below would put it in front a second time.
        if (!member->is_object()) {
            throw JsonDecodeError(segment, "expected object, got " + JsonText::typeName(*member));
        }
        try {
            const QString name = JsonText::toQString(member.key());
            // The key goes to the reader as well as into the map, so a record can hold its own key
            // and derive colours from it.
            result.insert(name, reader(name, *member));
        } catch (const JsonDecodeError &error) {
            throw error.within(segment);
        }
    }
    return result;
}

// Only the name must be present; the other members fall back to defaults. The key picks the
// colours when the dish gives none.
MenuDish readDish(const QString &key, const Json &json)
{
    MenuDish dish;
    dish.key = key;
    dish.name = JsonRead::requiredString(json, "name");
    dish.price = JsonRead::decimalOr(json, "price");
    dish.weight = JsonRead::decimalOr(json, "weight");
    dish.weightType = JsonRead::stringOr(json, "weight_type");
    dish.tags = JsonRead::stringList(json, "tags");
    std::tie(dish.color, dish.accent) = readColors(json, key);
    return dish;
}

PromotionOffer readPromotion(const QString &key, const Json &json)
{
    PromotionOffer offer;
    offer.key = key;
    offer.name = JsonRead::requiredString(json, "name");
    offer.tags = JsonRead::stringList(json, "tags");
    offer.badge = JsonRead::stringOr(json, "badge");
    offer.caption = JsonRead::stringOr(json, "caption");
    std::tie(offer.color, offer.accent) = readColors(json, key);
    return offer;
}

// Takes a key it does not use, because readKeyed() calls its readers with key and value. The name
// is checked after decoding, so a client with an empty name is refused as well.
Client readClient(const QString &, const Json &json)
{
    Client client = JsonRead::fromTree<Client>(json);
    if (client.name.isEmpty()) {
        throw JsonDecodeError("name", "a client needs a name");
    }
    return client;
}

// Slides come from a list, which keeps their order, so the key is a required member here and not
// the name of an object member. It has to be read before the colours, which may be derived from
// it.
GreetingSlide readSlide(const Json &json)
{
    GreetingSlide slide;
    slide.key = JsonRead::requiredString(json, "key");
    slide.title = JsonRead::requiredString(json, "title");
    slide.subtitle = JsonRead::stringOr(json, "subtitle");
    std::tie(slide.color, slide.accent) = readColors(json, slide.key);
    return slide;
}

} // namespace

Restaurant Restaurant::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Restaurant restaurant;
    restaurant.launchPayload = JsonRead::requiredModel(json, "launch_payload", PayloadData::fromJson);
    // The idle context of each scenario takes its terminal id from here, so an empty one is
    // refused at once.
    if (restaurant.pluginTerminalId().isEmpty()) {
        throw JsonDecodeError("launch_payload.connection.terminal_id", "must not be empty");
    }
    if (const auto codes = JsonRead::nullableObject(json, "payload_codes")) {
        for (auto it = codes->begin(); it != codes->end(); ++it) {
            if (!it->is_number()) {
                throw JsonDecodeError("payload_codes." + it.key(), "expected the seconds left as a number");
            }
            // A fractional number passes the check above and loses its fraction here: 90.9 is
            // stored as 90.
            restaurant.payloadCodes.insert(JsonText::toQString(it.key()), it->get<qint64>());
        }
    }
    const Json &greeting = JsonRead::requiredObject(json, "greeting");
    JsonRead::member("greeting", [&] {
        restaurant.greetingText = JsonRead::stringOr(greeting, "text");
        restaurant.slides = JsonRead::modelList(greeting, "slides", readSlide);
        // The result is not used; the lambda returns a value just to give member() something to
        // pass on.
        return 0;
    });
    restaurant.roundingRule = JsonRead::member("rounding_rule", [&] {
        const auto it = json.find("rounding_rule");
        // Only a missing rule means rounding down; a null is handed to the rule's own reader.
        return it == json.end() ? RoundingRule::down : RoundingRuleJson::fromJson(*it);
    });
    restaurant.loyalty = JsonRead::modelOr(json, "loyalty", JsonRead::fromTree<Loyalty>, Loyalty{});
    restaurant.menu = readKeyed<MenuDish>(json, "menu", readDish);
    restaurant.promotions = readKeyed<PromotionOffer>(json, "promotions", readPromotion);
    restaurant.clients = readKeyed<Client>(json, "clients", readClient);
    return restaurant;
}

Restaurant Restaurant::load(const QString &path)
{
    // Messages name the file without its directory; the full path is used just to open it.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ScenarioError((name + QStringLiteral(": cannot be read: ") + file.errorString()).toStdString());
    }
    try {
        return fromJson(JsonText::parse(file.readAll()));
    } catch (const JsonDecodeError &error) {
        throw ScenarioError(name.toStdString() + ": " + error.what());
    }
}
