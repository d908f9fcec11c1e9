/*
 * Maps a restaurant's three required texts to and from JSON. The keys must match in both methods,
 * or a stored payload could not be read back.
 */
#include "core/models/payload/iiko_restaurant.h"

IikoRestaurant IikoRestaurant::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    IikoRestaurant model;
    model.name = JsonRead::requiredString(json, "name");
    model.companyName = JsonRead::requiredString(json, "company_name");
    model.address = JsonRead::requiredString(json, "address");
    return model;
}

Json IikoRestaurant::toJson() const
{
    Json json = Json::object();
    json["name"] = JsonWrite::string(name);
    json["company_name"] = JsonWrite::string(companyName);
    json["address"] = JsonWrite::string(address);
    return json;
}
