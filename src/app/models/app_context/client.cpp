/*
 * Reads and writes the client as five plain strings. None is optional, so toJson writes each key
 * even when the text is empty, and a key absent on reading is present again after a round trip.
 */
#include "app/models/app_context/client.h"

Client Client::fromJson(const Json &json)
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

Json Client::toJson() const
{
    Json json = Json::object();
    json["name"] = JsonWrite::string(name);
    json["surname"] = JsonWrite::string(surname);
    json["phoneNumber"] = JsonWrite::string(phoneNumber);
    json["cardNumber"] = JsonWrite::string(cardNumber);
    json["imageUrl"] = JsonWrite::string(imageUrl);
    return json;
}
