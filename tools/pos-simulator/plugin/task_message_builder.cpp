/*
 * Builds the two JSON messages sent to a guest screen, each a RabbitMessage envelope whose method
 * names the kind of data inside, dumped as UTF-8.
 */
#include "plugin/task_message_builder.h"

#include "core/models/rabbit/rabbit_message.h"
#include "plugin/screen_queue.h"

// Two terminal ids travel here: the task carries the screen's, while the context keeps whichever
// POS terminal the caller put in it.
QByteArray TaskMessageBuilder::contextUpdate(const QString &screenTerminalId, const AppContext &context,
                                             const IsoTimestamp &createdAt, const QString &taskId)
{
    CreateTaskData task;
    task.id = taskId;
    task.terminalId = screenTerminalId;
    task.componentKey = guestScreenComponentKey();
    task.relativeExpiration = relativeExpiration;
    task.method = QStringLiteral("gs_update_context");
    task.payload = context;
    task.createdAt = createdAt;
    RabbitMessage message;
    message.method = QStringLiteral("create_task");
    message.data = task;
    return JsonText::dumpUtf8(message.toJson());
}

// The configuration goes out as given, so the caller has to pass the full merged one.
QByteArray TaskMessageBuilder::configUpdate(const QString &screenTerminalId, const TerminalConfigData &config)
{
    UpdateConfigData update;
    update.terminalId = screenTerminalId;
    update.key = guestScreenComponentKey();
    update.data = config;
    RabbitMessage message;
    message.method = QStringLiteral("update_config");
    message.data = update;
    return JsonText::dumpUtf8(message.toJson());
}
