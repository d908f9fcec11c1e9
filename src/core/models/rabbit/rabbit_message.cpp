/*
 * Turns broker message text into a record and back. decode parses the text and passes the root
 * node to fromJson, where the method picks the type held in data. encode goes by the type held,
 * not by the method.
 */
#include "core/models/rabbit/rabbit_message.h"

RabbitMessage RabbitMessage::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    RabbitMessage message;
    message.method = JsonRead::requiredString(json, "method");
    const JsonNode data = JsonRead::requiredObject(json, "data");
    // This branch builds a tree because UpdateConfigData::fromJson takes Json; create_task reads
    // the node directly.
    if (message.method == QLatin1String("update_config")) {
        message.data = JsonRead::member("data", [&] { return UpdateConfigData::fromJson(data.toTree()); });
    } else if (message.method == QLatin1String("create_task")) {
        message.data = JsonRead::member("data", [&] { return CreateTaskData::fromJson(data); });
    } else {
        // An unknown method is not an error: its object is kept whole, so encode can write it
        // again.
        message.data = data.toTree();
    }
    return message;
}

RabbitMessage RabbitMessage::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    return JsonRead::fromTree<RabbitMessage>(json);
}

RabbitMessage RabbitMessage::decode(const QByteArray &text)
{
    const JsonDocument document = JsonDocument::parse(text);
    return fromJson(document.root());
}

QByteArray RabbitMessage::encode() const
{
    JsonWriter out;
    out.beginObject();
    out.key("method").string(method);
    out.key("data");
    std::visit(
        [&out](const auto &value) {
            using Value = std::decay_t<decltype(value)>;
            // Chosen at compile time for each alternative of Data. A new alternative would land in
            // the last branch and need a toJson().
            if constexpr (std::is_same_v<Value, Json>) {
                out.tree(value);
            } else if constexpr (std::is_same_v<Value, CreateTaskData>) {
                value.writeJson(out);
            } else {
                out.tree(value.toJson());
            }
        },
        data);
    out.endObject();
    return out.take();
}

Json RabbitMessage::toJson() const
{
    // Encodes to text and parses it again, so the tree matches what encode writes, at the cost of
    // a full round trip.
    return JsonText::parse(encode());
}

bool RabbitMessage::isConfigUpdate() const
{
    return method == QLatin1String("update_config");
}

// Needs a CreateTaskData in data whose own method is gs_update_context; the outer method is not
// checked here.
bool RabbitMessage::isGsUpdateContext() const
{
    const CreateTaskData *task = createTaskData();
    return task && task->isGsUpdateContext();
}
