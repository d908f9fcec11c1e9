/*
 * Reads and writes the loyalty client as a flat object of five texts. The writer puts out each key
 * even when its text is empty; a missing client is expressed one level up, where Order leaves out
 * the whole object.
 */
#include "core/models/app_context/client.h"

Client Client::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    Client client;
    client.name = JsonRead::stringOr(json, "name");
    client.surname = JsonRead::stringOr(json, "surname");
    client.phoneNumber = JsonRead::stringOr(json, "phoneNumber");
    client.cardNumber = JsonRead::stringOr(json, "cardNumber");
    client.imageUrl = JsonRead::stringOr(json, "imageUrl");
    return client;
}

void Client::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("name").string(name);
    out.key("surname").string(surname);
    out.key("phoneNumber").string(phoneNumber);
    out.key("cardNumber").string(cardNumber);
    out.key("imageUrl").string(imageUrl);
    out.endObject();
}
