/*
 * Applies a scenario frame to the shared PluginState, then sends the result to every screen with a
 * current subscription. publish updates the state first and builds the messages from that state,
 * not straight from the frame, so a screen that subscribes later is answered from the same data.
 * TaskMessageBuilder makes the bodies, and send hands each to the broker and counts the outcome in
 * the report passed through the calls.
 */
#include "plugin/frame_publisher.h"

#include "plugin/screen_queue.h"
#include "plugin/task_message_builder.h"
#include "support/logger/logger_extension.h"

#include <QUuid>

namespace {

// Reads the program's clock, the same one that decides when subscriptions expire, in whole
// microseconds.
IsoTimestamp utcNow()
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        Clock::current().nowPoint().time_since_epoch());
    return IsoTimestamp(micros.count(), true);
}

// Log text only. Absent values show as "null", and lines[0] stands for a missing order as well as
// an empty one.
QString describe(const AppContext &context)
{
    return QStringLiteral("currentIikoScreen[%1] orderOpened[%2] orderNumber[%3] lines[%4]")
        .arg(context.currentIikoScreen.value_or(QStringLiteral("null")),
             context.orderOpened ? (*context.orderOpened ? QStringLiteral("true") : QStringLiteral("false"))
                                 : QStringLiteral("null"),
             context.order ? context.order->number.value_or(QStringLiteral("null")) : QStringLiteral("null"))
        .arg(context.order ? context.order->orderItems.size() : 0);
}

// The configuration after an update: the update's values over the current ones, so that a
// message that names only the time-out does not take the settings PIN away from the screen.
TerminalConfigData merged(const TerminalConfigData &current, const TerminalConfigData &update)
{
    // An absent value means "keep": with 240 minutes and a PIN set, an update naming only 30
    // minutes gives 30 and the same PIN. An update therefore cannot clear a value.
    TerminalConfigData result = current;
    if (update.sessionTimeoutMinutes) {
        result.sessionTimeoutMinutes = update.sessionTimeoutMinutes;
    }
    if (update.settingsPin) {
        result.settingsPin = update.settingsPin;
    }
    return result;
}

} // namespace

FramePublisher::FramePublisher(std::shared_ptr<PluginState> state, std::shared_ptr<BrokerChannel> broker)
    : m_state(std::move(state)), m_broker(std::move(broker))
{
}

PublishReport FramePublisher::publish(const ScenarioFrame &frame, const QString &label)
{
    PublishReport report;
    // Must come before the check for subscribers: with no screen subscribed, the stored context is
    // the only trace the frame leaves.
    if (frame.context) {
        m_state->setContext(*frame.context);
    }
    if (frame.config) {
        m_state->setConfig(merged(m_state->config(), *frame.config));
    }
    const auto subscriptions = m_state->subscriptions().active();
    if (subscriptions.isEmpty()) {
        logI(QStringLiteral("%1: подписанных экранов нет, контекст сохранён для ответа на подписку %2")
                 .arg(label, frame.context ? describe(*frame.context) : QStringLiteral("(только настройки)")));
        // All counts are zero here, which means that there was nobody to send to, not that sending
        // failed.
        return report;
    }
    for (const ScreenSubscription &subscription : subscriptions) {
        const QString queue = screenQueueName(subscription.terminalId);
        if (frame.context) {
            // Every screen gets its own message with a fresh task id and creation time. The queue
            // and task use the screen's terminal id, while the context is adjusted to the POS
            // terminal the screen subscribed at.
            const IsoTimestamp createdAt = utcNow();
            const QByteArray body = TaskMessageBuilder::contextUpdate(subscription.terminalId,
                                                                      m_state->contextAt(subscription.pluginTerminalId), createdAt,
                                                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
            send(queue, body,
                 QStringLiteral("gs_update_context createdAt[%1] %2").arg(createdAt.toString(), describe(*frame.context)),
                 label, report);
        }
        // Sends the whole merged configuration, not just the frame's part. A frame with both parts
        // makes two messages per screen, context first, so three screens add six to the report's
        // counts.
        if (frame.config) {
            const QByteArray body = TaskMessageBuilder::configUpdate(subscription.terminalId, m_state->config());
            send(queue, body,
                 QStringLiteral("update_config session_timeout_minutes[%1]")
                     .arg(m_state->config().sessionTimeoutMinutes.value_or(0)),
                 label, report);
        }
    }
    return report;
}

// No outcome stops the loop in publish: one screen's missing queue or failed send leaves the
// others served. Nothing is sent again, and the subscription stays until it expires. Only
// confirmed messages raise the running total behind publishedCount.
void FramePublisher::send(const QString &queue, const QByteArray &body, const QString &what, const QString &label,
                          PublishReport &report)
{
    const BrokerResult result = m_broker->publish(queue, body);
    switch (result.status) {
    case BrokerResult::Status::ok:
        ++report.delivered;
        ++m_published;
        logI(QStringLiteral("%1: опубликовано в очередь[%2] %3").arg(label, queue, what));
        break;
    case BrokerResult::Status::unroutable:
        ++report.unroutable;
        logW(QStringLiteral("%1: очереди[%2] нет (экран не подключён), сообщение отброшено: %3").arg(label, queue, what));
        break;
    case BrokerResult::Status::failed:
        ++report.failed;
        logE(QStringLiteral("%1: не удалось опубликовать в очередь[%2]: %3").arg(label, queue, what), result.error);
        break;
    }
}
