/*
 * Decides what becomes of one broker message through a chain of checks, where the first that fails
 * ends it as ignored. The address is checked first, then the kind of message, the plugin terminal
 * and last the creation time. The verdict gathers log lines on the way and carries the ordering
 * reference. The caller has to hand that reference in again with the next message, as nothing is
 * remembered here.
 */
#include "core/services/link/rabbit_intake.h"

#include "support/logger/log_values.h"

namespace {

// A time in log lines: date, blank, time with milliseconds ("Z" for a time given in UTC).
QString timeText(const std::optional<IsoTimestamp> &time)
{
    if (!time) {
        return QStringLiteral("null");
    }
    return time->toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + (time->isUtc() ? QStringLiteral("Z") : QString());
}

// Fills in the caller's verdict and returns a copy of it, so lines logged earlier and a reference
// that was already reset are kept.
IntakeVerdict ignored(IntakeVerdict &verdict, const QString &reason, LogLevel level, const QString &text)
{
    verdict.kind = IntakeVerdict::Kind::Ignore;
    verdict.ignoreReason = reason;
    verdict.log.append(LogLine{level, text});
    return verdict;
}

} // namespace

IntakeVerdict RabbitIntake::judge(const RabbitMessage &message, const Expectation &expected,
                                  const std::optional<IsoTimestamp> &prevCreatedAt, const IsoTimestamp &now)
{
    IntakeVerdict verdict;
    // Carried over first, so that a settings update or a message ignored early leaves the ordering
    // as it was.
    verdict.prevCreatedAt = prevCreatedAt;

    QString messageTerminalId;
    QString messageComponentKey;
    if (const auto *task = message.createTaskData()) {
        messageTerminalId = task->terminalId;
        messageComponentKey = task->componentKey;
    } else if (const auto *update = message.updateConfigData()) {
        messageTerminalId = update->terminalId;
        messageComponentKey = update->key;
    }
    if (messageTerminalId != expected.terminalId || messageComponentKey != expected.componentKey) {
        return ignored(verdict, ignoredNotForThisScreen, LogLevel::Trace,
                       QStringLiteral("Игнор сообщения: не совпали terminalId или componentKey messageTerminalId[%1] expectedTerminalId[%2] "
                                      "messageComponentKey[%3] expectedComponentKey[%4]")
                           .arg(messageTerminalId, expected.terminalId, messageComponentKey, expected.componentKey));
    }

    if (message.updateConfigData()) {
        // Configuration updates pass no ordering.
        verdict.kind = IntakeVerdict::Kind::UpdateConfig;
        return verdict;
    }

    const CreateTaskData *task = message.createTaskData();
    // The null test has to come first: the method call here and the payload access below both go
    // through the pointer.
    if (!task || !task->isGsUpdateContext()) {
        return ignored(verdict, ignoredUnsupportedMethod, LogLevel::Trace,
                       QStringLiteral("Игнор rabbit-сообщения с неподдерживаемым методом method[%1]").arg(message.method));
    }

    const AppContext &context = task->payload;
    // Without a terminal id from the launch payload no context is accepted, whatever terminal it
    // names.
    if (!expected.payloadTerminalId || expected.payloadTerminalId != context.terminalId) {
        return ignored(verdict, ignoredOtherPosTerminal, LogLevel::Info,
                       QStringLiteral("Игнор сообщения от другого терминала. messageTerminalId[%1] contextTerminalId[%2] payloadTerminalId[%3]")
                           .arg(task->terminalId, LogValues::orNull(context.terminalId), LogValues::orNull(expected.payloadTerminalId)));
    }

    // Ordering by creation time, compared as instants.
    const qint64 futureLimit = now.microsSinceEpoch() + std::chrono::microseconds(kMaxFutureSkew).count();
    const std::optional<IsoTimestamp> &createdAt = task->createdAt;
    // Has to come before the ordering check. A reference 400 s ahead would make a context created
    // right now look 400 s old, and it would be dropped as outdated. The reset stays in the
    // verdict even if this message is then ignored.
    if (verdict.prevCreatedAt && verdict.prevCreatedAt->microsSinceEpoch() > futureLimit) {
        verdict.log.append(LogLine{LogLevel::Error, QStringLiteral("Сброс некорректного prevCreatedAt из будущего prevCreatedAt[%1] now[%2]")
                                                        .arg(timeText(verdict.prevCreatedAt), timeText(now))});
        verdict.prevCreatedAt.reset();
    }
    // A context exactly 300 s ahead still passes. One further ahead must not be applied, as its
    // time would become the reference for the messages after it.
    if (createdAt && createdAt->microsSinceEpoch() > futureLimit) {
        return ignored(verdict, ignoredFromTheFuture, LogLevel::Error,
                       QStringLiteral("Игнор сообщения с подозрительным createdAt из будущего newCreatedAt[%1] now[%2]")
                           .arg(timeText(createdAt), timeText(now)));
    }
    // An alias of the verdict's field, not of the argument: it sees the reset above, and it
    // changes when the field is assigned below. Lines that log the old reference must therefore
    // come before that assignment.
    const std::optional<IsoTimestamp> &prev = verdict.prevCreatedAt;
    // Equal times are not out of order and pass without a log line.
    if (createdAt && prev && createdAt->microsSinceEpoch() < prev->microsSinceEpoch()) {
        const qint64 deltaMicros = prev->microsSinceEpoch() - createdAt->microsSinceEpoch();
        const QString deltaMs = QString::number(deltaMicros / 1000);
        // Compared in microseconds, while the log shows whole milliseconds cut off: a context
        // 10,000,400 µs older is ignored although its line says 10000.
        if (deltaMicros > std::chrono::microseconds(kMaxReorder).count()) {
            return ignored(verdict, ignoredOutdated, LogLevel::Info,
                           QStringLiteral("Игнор старого сообщения. prevCreatedAt[%1] newCreatedAt[%2] deltaMs[%3]")
                               .arg(timeText(prev), timeText(createdAt), deltaMs));
        }
        verdict.log.append(LogLine{LogLevel::Info, QStringLiteral("Принимаем слегка несортированное сообщение prevCreatedAt[%1] newCreatedAt[%2] deltaMs[%3]")
                                                       .arg(timeText(prev), timeText(createdAt), deltaMs)});
    }
    if (!createdAt) {
        verdict.log.append(LogLine{LogLevel::Info, QStringLiteral("Применяем контекст без createdAt prevCreatedAt[%1] contextTerminalId[%2]")
                                                       .arg(timeText(prev), LogValues::orNull(context.terminalId))});
    }
    // The reference follows the last applied context, even backwards. After 12:00:10, a late
    // context of 12:00:05 is applied and makes 12:00:05 the reference, so the next one may be as
    // old as 11:59:55.
    verdict.prevCreatedAt = createdAt;

    verdict.log.append(LogLine{LogLevel::Info,
                               QStringLiteral("Применяем app context createdAt[%1] currentIikoScreen[%2] orderOpened[%3] orderId[%4] orderNumber[%5]")
                                   .arg(timeText(createdAt), LogValues::orNull(context.currentIikoScreen), LogValues::flag(context.orderOpened),
                                        context.order ? context.order->id : QStringLiteral("null"),
                                        context.order ? LogValues::orNull(context.order->number) : QStringLiteral("null"))});
    verdict.kind = IntakeVerdict::Kind::ApplyContext;
    return verdict;
}
