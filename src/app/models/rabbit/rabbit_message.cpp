/*
 * Decodes a message envelope whose "method" decides the type held in `data`: a config update, a
 * task, or the raw JSON for any other method. That is why the method is read first. Encoding
 * visits whichever type is held.
 */
#include "app/models/rabbit/rabbit_message.h"

RabbitMessage RabbitMessage::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    RabbitMessage message;
    message.method = JsonRead::requiredString(json, "method");
    const Json &data = JsonRead::requiredObject(json, "data");
    if (message.method == QLatin1String("update_config")) {
        message.data = JsonRead::member("data", [&] { return UpdateConfigData::fromJson(data); });
    } else if (message.method == QLatin1String("create_task")) {
        message.data = JsonRead::member("data", [&] { return CreateTaskData::fromJson(data); });
    } else {
        // An unrecognised method is no error: its data is kept as it came, and toJson returns it
        // unchanged.
        message.data = data;
    }
    return message;
}

Json RabbitMessage::toJson() const
{
    Json json = Json::object();
    json["method"] = JsonWrite::string(method);
    json["data"] = std::visit(
        [](const auto &value) -> Json {
            // Raw JSON is returned as is; `if constexpr` keeps the toJson() call from being
            // compiled for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Json>) {
                return value;
            } else {
                return value.toJson();
            }
        },
        data);
    return json;
}

bool RabbitMessage::isConfigUpdate() const
{
    return method == QLatin1String("update_config");
}

bool RabbitMessage::isGsUpdateContext() const
{
    // Two method names are involved: the envelope must hold a task, and that task's own method
    // must be "gs_update_context".
    const CreateTaskData *task = createTaskData();
    return task && task->isGsUpdateContext();
}
