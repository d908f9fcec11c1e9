/*
 * Reads and writes the answer to the connect request. The broker and terminal settings become
 * typed records through their own readers, while attributes and tasks stay as raw JSON arrays and
 * are written back as they were stored.
 */
#include "core/models/connect/connect_response.h"

ConnectResponse ConnectResponse::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    ConnectResponse response;
    response.id = JsonRead::requiredString(json, "id");
    response.number = JsonRead::requiredInt(json, "number");
    response.rabbitMqConfig = JsonRead::requiredModel(json, "rabbit_mq_config", &RabbitMQConfig::fromJson);
    response.config = JsonRead::requiredModel(json, "config", &TerminalConfig::fromJson);
    response.attributes = JsonRead::requiredArray(json, "attributes");
    response.tasks = JsonRead::requiredArray(json, "tasks");
    return response;
}

Json ConnectResponse::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::string(id);
    json["number"] = number;
    json["rabbit_mq_config"] = rabbitMqConfig.toJson();
    json["config"] = config.toJson();
    json["attributes"] = attributes;
    json["tasks"] = tasks;
    return json;
}

// Leaves this response unchanged and returns a copy that differs only in config; the argument is
// taken by value so that it can be moved into place.
ConnectResponse ConnectResponse::copyWith(TerminalConfig newConfig) const
{
    ConnectResponse copy = *this;
    copy.config = std::move(newConfig);
    return copy;
}
