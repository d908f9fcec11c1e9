#pragma once

#include "support/logger/log_line.h"
#include "support/time/clock.h"

#include <QDateTime>
#include <QList>

#include <chrono>
#include <optional>

// When the subscription to display updates is renewed, and what a failed check leads to.
//
// The check runs every 60 seconds. Without a connection it hands over to the full reconnect.
// Otherwise the subscription is renewed once the last success is older than the renewal age:
// three quarters of the plugin's session time-out (240 minutes when unknown, kept within 1 to
// 1440 minutes) rounded half away from zero, and never more than 4 minutes: with a check every
// minute the subscription is renewed at least every 5 minutes, so that a plugin that restarted
// and forgot its subscribers is reached again within 5 minutes (the subscribe is idempotent,
// and its answer carries the current context). A success exactly at that age is still current. A failed check is retried after 5 minutes until the run of failures is 60
// minutes old; from then on the error alert is shown.
//
// Ages are measured on the monotonic clock, so a wall clock set back or forward neither keeps
// a dead subscription "current" nor renews early; the wall times are only logged.
//
// Pure: times come in as arguments, and the caller logs, arms timers and acts.
//
//     const auto check = SubscriptionSchedule::check(connected, timeout, subscribedAt, now);
//     const auto recovery = SubscriptionSchedule::afterFailure(errorSince, now);
class SubscriptionSchedule {
public:
    static constexpr std::chrono::seconds kCheckInterval{60};
    static constexpr std::chrono::seconds kRetryInterval{300};
    static constexpr std::chrono::minutes kErrorPopupAfter{60};
    static constexpr qint64 kDefaultSessionTimeoutMinutes = 240;
    // The session time-outs that make sense; a value outside is taken as the nearest bound.
    static constexpr qint64 kMinSessionTimeoutMinutes = 1;
    static constexpr qint64 kMaxSessionTimeoutMinutes = 1440;
    // The longest renewal age: renewed by the check after it, at least every 5 minutes.
    static constexpr qint64 kMaxRenewalAgeMinutes = 4;

    // What one subscription check does.
    struct Check {
        enum class Action {
            // No connection: the full reconnect takes over.
            FullReconnect,
            // The last success is recent enough: the next check is armed.
            StillCurrent,
            // The subscription is renewed.
            Subscribe,
        };
        Action action = Action::FullReconnect;
        QList<LogLine> log;
    };

    // What follows a failed check.
    struct Recovery {
        enum class Action {
            // Check again after kRetryInterval.
            Retry,
            // Show the error alert, whose retry runs the check.
            ShowAlert,
        };
        Action action = Action::Retry;
        // The start of the run of failures, this one included.
        Clock::Stamp errorSince;
        QList<LogLine> log;
    };

    // The session time-out in use: the given one kept within 1 to 1440 minutes, 240 when none.
    static qint64 sessionTimeoutMinutes(std::optional<qint64> given);
    // The line that says a given time-out is out of range and what is used instead; nothing
    // when it is in range or none is given.
    static std::optional<LogLine> sessionTimeoutOutOfRange(std::optional<qint64> given);

    // Minutes after which a subscription is renewed.
    static qint64 renewalAgeMinutes(std::optional<qint64> sessionTimeoutMinutes);

    // `connected`: a connect response is held; `sessionTimeoutMinutes` from its terminal
    // settings; `subscribedAt` the last success; `now` the time of the check.
    static Check check(bool connected, std::optional<qint64> sessionTimeoutMinutes,
                       const std::optional<Clock::Stamp> &subscribedAt, const Clock::Stamp &now);

    // `errorSince`: the start of the current run of failures, nothing when this is its first.
    static Recovery afterFailure(const std::optional<Clock::Stamp> &errorSince, const Clock::Stamp &now);
};
