#pragma once

#include "support/logger/log_line.h"

#include <QDateTime>
#include <QList>

#include <chrono>
#include <optional>

// When the subscription to display updates is renewed, and what a failed check leads to.
//
// The check runs every 60 seconds. Without a connection it hands over to the full reconnect.
// Otherwise the subscription is renewed once the last success is older than the renewal age,
// three quarters of the plugin's session time-out (240 minutes when unknown) rounded half away
// from zero; a success exactly at that age is still current. A failed check is retried after
// 5 minutes until the run of failures is 60 minutes old; from then on the error alert is shown.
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
        QDateTime errorSince;
        QList<LogLine> log;
    };

    // Minutes after which a subscription is renewed.
    static qint64 renewalAgeMinutes(std::optional<qint64> sessionTimeoutMinutes);

    // `connected`: a connect response is held; `sessionTimeoutMinutes` from its terminal
    // settings; `subscribedAt` the last success; `now` the local time of the check.
    static Check check(bool connected, std::optional<qint64> sessionTimeoutMinutes,
                       const std::optional<QDateTime> &subscribedAt, const QDateTime &now);

    // `errorSince`: the start of the current run of failures, nothing when this is its first.
    static Recovery afterFailure(const std::optional<QDateTime> &errorSince, const QDateTime &now);
};
