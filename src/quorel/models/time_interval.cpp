/*
 * Converts one interval from and to JSON; an end that is not set is left out of the written object
 * instead of being stored as null or an empty string.
 */
#include "quorel/models/time_interval.h"

TimeInterval TimeInterval::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TimeInterval interval;
    interval.from = JsonRead::nullableString(json, "from");
    interval.to = JsonRead::nullableString(json, "to");
    return interval;
}

Json TimeInterval::toJson() const
{
    Json json = Json::object();
    if (from) {
        json["from"] = JsonWrite::string(*from);
    }
    if (to) {
        json["to"] = JsonWrite::string(*to);
    }
    return json;
}
