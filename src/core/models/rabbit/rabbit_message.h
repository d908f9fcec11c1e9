#pragma once

#include "core/models/rabbit/create_task_data.h"
#include "core/models/rabbit/update_config_data.h"

#include <QString>

#include <variant>

// The body of every broker message: a method and its data, decoded by the method.
// "update_config" carries UpdateConfigData, "create_task" CreateTaskData; the data of any
// other method is kept as the raw object.
class RabbitMessage {
public:
    using Data = std::variant<UpdateConfigData, CreateTaskData, Json>;

    QString method;
    Data data = Json::object();

    // Reads JSON text straight into the record; throws JsonDecodeError.
    static RabbitMessage decode(const QByteArray &text);
    // Compact JSON text: the method, then the data.
    QByteArray encode() const;

    static RabbitMessage fromJson(const JsonNode &json);
    // The same through a JSON tree, for callers that already hold one.
    static RabbitMessage fromJson(const Json &json);
    Json toJson() const;

    bool isConfigUpdate() const;
    // The data is a task carrying a display context update.
    bool isGsUpdateContext() const;

    // The decoded data, or nullptr when the message carries another kind.
    const UpdateConfigData *updateConfigData() const { return std::get_if<UpdateConfigData>(&data); }
    const CreateTaskData *createTaskData() const { return std::get_if<CreateTaskData>(&data); }
    const Json *rawData() const { return std::get_if<Json>(&data); }

    bool operator==(const RabbitMessage &other) const = default;
};
