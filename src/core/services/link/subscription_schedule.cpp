/*
 * Works out when a subscription is due and how a failure is handled, with no timer or state of its
 * own. The check turns the connection and the age of the last success into one action, and
 * afterFailure chooses between another try and the alert. The start of a run of failures travels
 * through the caller: it has to pass the returned errorSince in again at the next failure, or the
 * run would seem to begin anew and the alert would not come.
 */
#include "core/services/link/subscription_schedule.h"

#include "support/logger/log_values.h"

#include <algorithm>

namespace {

qint64 elapsedMs(const Clock::Stamp &since, const Clock::Stamp &now)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.steady - since.steady).count();
}

} // namespace

qint64 SubscriptionSchedule::sessionTimeoutMinutes(std::optional<qint64> given)
{
    // None gives 240, 0 gives 1 and 5000 gives 1440.
    return std::clamp(given.value_or(kDefaultSessionTimeoutMinutes), kMinSessionTimeoutMinutes, kMaxSessionTimeoutMinutes);
}

std::optional<LogLine> SubscriptionSchedule::sessionTimeoutOutOfRange(std::optional<qint64> given)
{
    // A value that the clamp leaves unchanged is in range.
    if (!given || sessionTimeoutMinutes(given) == *given) {
        return std::nullopt;
    }
    return LogLine{LogLevel::Warning, QStringLiteral("session_timeout_minutes[%1] вне диапазона [%2..%3], используется [%4]")
                                          .arg(*given)
                                          .arg(kMinSessionTimeoutMinutes)
                                          .arg(kMaxSessionTimeoutMinutes)
                                          .arg(sessionTimeoutMinutes(given))};
}

qint64 SubscriptionSchedule::renewalAgeMinutes(std::optional<qint64> sessionTimeout)
{
    // Three quarters, halves away from zero, in whole numbers: (3 × T + 2) / 4 for T ≥ 1.
    const qint64 threeQuarters = (sessionTimeoutMinutes(sessionTimeout) * 3 + 2) / 4;
    // Time-outs of 5 minutes and more all end at 4: 5 gives 17 / 4 = 4, and 240 gives 180, which
    // is cut to 4. Shorter ones stay below, as 2 gives 8 / 4 = 2.
    return std::min(threeQuarters, kMaxRenewalAgeMinutes);
}

SubscriptionSchedule::Check SubscriptionSchedule::check(bool connected, std::optional<qint64> sessionTimeoutMinutes,
                                                        const std::optional<Clock::Stamp> &subscribedAt, const Clock::Stamp &now)
{
    Check result;
    if (!connected) {
        result.action = Check::Action::FullReconnect;
        result.log.append(LogLine{LogLevel::Info, QStringLiteral("_onSubscriptionTimerFire: connectData == null, полный reconnect")});
        return result;
    }
    const qint64 renewalAge = renewalAgeMinutes(sessionTimeoutMinutes);
    const QDateTime threshold = now.wall.addSecs(-renewalAge * 60);
    const std::optional<QDateTime> subscribedWall = subscribedAt ? std::optional<QDateTime>(subscribedAt->wall) : std::nullopt;
    // The age is logged, not the time-out.
    result.log.append(LogLine{LogLevel::Info, QStringLiteral("_onSubscriptionTimerFire таймаутСессииМинут[%1] порогВремени[%2] последнееОбновление[%3]")
                                                  .arg(QString::number(renewalAge), LogValues::localIso(threshold), LogValues::localIso(subscribedWall))});
    // With no success so far this is skipped and the subscription is made at once. For an age of 4
    // minutes the limit is 240,000 ms: at 240,000 it is current, at 240,001 it is renewed.
    if (subscribedAt && elapsedMs(*subscribedAt, now) <= renewalAge * 60 * 1000) {
        result.action = Check::Action::StillCurrent;
        result.log.append(LogLine{LogLevel::Info, QStringLiteral("_onSubscriptionTimerFire пропуск sendSubscribe: подписка еще актуальна")});
        return result;
    }
    result.action = Check::Action::Subscribe;
    return result;
}

SubscriptionSchedule::Recovery SubscriptionSchedule::afterFailure(const std::optional<Clock::Stamp> &errorSince, const Clock::Stamp &now)
{
    Recovery result;
    // The first failure starts the run at now, so its elapsed time is 0 and it leads to a retry.
    result.errorSince = errorSince.value_or(now);
    const qint64 elapsed = elapsedMs(result.errorSince, now);
    const qint64 limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(kErrorPopupAfter).count();
    // Reached at exactly 60 minutes too. If each retry fails at once, the failures fall at 0, 5,
    // 10 minutes and so on, and the one at 60 raises the alert.
    if (elapsed >= limitMs) {
        result.action = Recovery::Action::ShowAlert;
        result.log.append(LogLine{LogLevel::Error, QStringLiteral("Ошибка _onSubscriptionTimerFire не устранена за [%1] минут, показываем popup")
                                                       .arg(kErrorPopupAfter.count())});
        return result;
    }
    result.action = Recovery::Action::Retry;
    result.log.append(LogLine{LogLevel::Info, QStringLiteral("Восстановление _onSubscriptionTimerFire: повтор через [%1] минут elapsedМинут[%2] лимитМинут[%3]")
                                                  .arg(std::chrono::duration_cast<std::chrono::minutes>(kRetryInterval).count())
                                                  .arg(elapsed / 60000)
                                                  .arg(kErrorPopupAfter.count())});
    return result;
}
