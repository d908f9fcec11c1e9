/*
 * Builds the JSON bodies of broker messages without sending them. Both kinds share an outer object
 * with "method" and "data"; a context message wraps twice, with the context as the "payload" of a
 * task and the task as the "data".
 */
#include "rabbit_messages.h"

#include "support/json/json.h"

QByteArray ContextMessage::body() const
{
    Json context = Json::object();
    context["terminalId"] = JsonText::fromQString(contextTerminalId);
    context["currentIikoScreen"] = "OrderEditScreen";
    context["orderOpened"] = true;
    // The order number is also worked into the ids: "17" gives order "order-17" and, below, task
    // "task-17", so contexts with different numbers differ in these too.
    context["order"] = Json{{"id", JsonText::fromQString(QStringLiteral("order-") + orderNumber)},
                            {"number", JsonText::fromQString(orderNumber)},
                            {"status", "New"},
                            {"orderItems", Json::array()}};
    Json data = Json::object();
    data["id"] = JsonText::fromQString(QStringLiteral("task-") + orderNumber);
    data["terminal_id"] = JsonText::fromQString(screenTerminalId);
    data["component_key"] = JsonText::fromQString(componentKey);
    data["relative_expiration"] = 60;
    data["method"] = JsonText::fromQString(taskMethod);
    data["payload"] = context;
    // An absent time leaves the key out altogether; it is not written as null.
    if (createdAt) {
        data["created_at"] = JsonText::fromQString(*createdAt);
    }
    return JsonText::dumpUtf8(Json{{"method", JsonText::fromQString(method)}, {"data", data}});
}

QByteArray updateConfigMessage(const QString &screenTerminalId, const QString &key, const QByteArray &dataJson)
{
    Json data = Json::object();
    data["terminal_id"] = JsonText::fromQString(screenTerminalId);
    data["key"] = JsonText::fromQString(key);
    // The text is parsed first so that it lands as a JSON value and not as a quoted string.
    data["data"] = JsonText::parse(dataJson);
    return JsonText::dumpUtf8(Json{{"method", "update_config"}, {"data", data}});
}
