#pragma once

#include "core/models/rabbit/rabbit_message.h"
#include "core/services/link/intake_verdict.h"
#include "support/time/iso_timestamp.h"

#include <QString>

#include <chrono>
#include <optional>

// The intake decision for one broker message: is it for this screen, is it a configuration
// update or a display context, and is the context newer than the last one applied?
//
// A message is for this screen when its terminal id and component key are this screen's (a
// method other than "create_task" and "update_config" carries neither). A context must come
// in a "gs_update_context" task from the plugin terminal of the launch payload, be at most
// 300 seconds ahead of `now` and at most 10 seconds older than the last applied one. A
// message without a creation time is applied and clears the reference; a reference that is
// itself more than 300 seconds ahead is dropped first.
//
// Pure: everything it needs comes in as arguments, and the caller logs and acts.
//
//     const IntakeVerdict verdict = RabbitIntake::judge(message, expected, prevCreatedAt, now);
class RabbitIntake {
public:
    // This screen, as a message must address it.
    struct Expectation {
        // The screen's own terminal id.
        QString terminalId;
        // The component key, "guest-screen-app".
        QString componentKey;
        // The plugin terminal id of the launch payload; nothing without a launch payload.
        std::optional<QString> payloadTerminalId;
    };

    // A context may be this far ahead of the local clock.
    static constexpr std::chrono::seconds kMaxFutureSkew{300};
    // A context may be this much older than the last applied one.
    static constexpr std::chrono::milliseconds kMaxReorder{10000};

    // Ignore reasons, as counted by the health monitor.
    static inline const QString ignoredNotForThisScreen = QStringLiteral("несовпадение_terminal_или_component");
    static inline const QString ignoredUnsupportedMethod = QStringLiteral("неподдерживаемый_метод");
    static inline const QString ignoredOtherPosTerminal = QStringLiteral("несовпадение_payload_terminal");
    static inline const QString ignoredFromTheFuture = QStringLiteral("createdAt_из_будущего");
    static inline const QString ignoredOutdated = QStringLiteral("старое_сообщение");

    // `prevCreatedAt` is the reference before the message, `now` the local time at its arrival.
    static IntakeVerdict judge(const RabbitMessage &message, const Expectation &expected,
                               const std::optional<IsoTimestamp> &prevCreatedAt, const IsoTimestamp &now);
};
