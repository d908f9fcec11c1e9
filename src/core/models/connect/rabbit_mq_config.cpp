/*
 * Converts broker access between JSON and a record, with the same five keys in both directions.
 * Every value is read as required text, the port included. toJson writes the password unmasked, so
 * log lines must go through logText instead.
 */
#include "core/models/connect/rabbit_mq_config.h"

RabbitMQConfig RabbitMQConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    RabbitMQConfig config;
    config.user = JsonRead::requiredString(json, "user");
    config.password = JsonRead::requiredString(json, "password");
    config.vhost = JsonRead::requiredString(json, "vhost");
    config.host = JsonRead::requiredString(json, "host");
    config.port = JsonRead::requiredString(json, "port");
    return config;
}

Json RabbitMQConfig::toJson() const
{
    Json json = Json::object();
    json["user"] = JsonWrite::string(user);
    json["password"] = JsonWrite::string(password);
    json["vhost"] = JsonWrite::string(vhost);
    json["host"] = JsonWrite::string(host);
    json["port"] = JsonWrite::string(port);
    return json;
}
