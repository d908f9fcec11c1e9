/*
 * Holds two independent decisions over times passed in: whether a subscription is due for renewal,
 * and whether a failed check leads to a retry or to the alert. No state is kept here, so the
 * caller has to remember the last success and the start of the run of failures and pass them back
 * in.
 */
#include "app/services/link/subscription_schedule.h"

#include "support/logger/log_values.h"

#include <cmath>

qint64 SubscriptionSchedule::renewalAgeMinutes(std::optional<qint64> sessionTimeoutMinutes)
{
    const qint64 timeout = sessionTimeoutMinutes.value_or(kDefaultSessionTimeoutMinutes);
    // A time-out of 240 gives 180 minutes; 30 gives 22.5, rounded to 23.
    return qint64(std::llround(double(timeout) * 0.75));
}

SubscriptionSchedule::Check SubscriptionSchedule::check(bool connected, std::optional<qint64> sessionTimeoutMinutes,
                                                        const std::optional<QDateTime> &subscribedAt, const QDateTime &now)
{
    Check result;
    if (!connected) {
        result.action = Check::Action::FullReconnect;
        result.log.append(LogLine{LogLevel::Info, QStringLiteral("_onSubscriptionTimerFire: connectData == null, полный reconnect")});
        return result;
    }
    const qint64 renewalAge = renewalAgeMinutes(sessionTimeoutMinutes);
    // The moment a success must not be older than. At 12:00 with the default time-out it is 09:00:
    // a success at 09:00 is still current, one at 08:59 is renewed.
    const QDateTime threshold = now.addSecs(-renewalAge * 60);
    // The age is logged, not the time-out.
    result.log.append(LogLine{LogLevel::Info, QStringLiteral("_onSubscriptionTimerFire таймаутСессииМинут[%1] порогВремени[%2] последнееОбновление[%3]")
                                                  .arg(QString::number(renewalAge), LogValues::localIso(threshold), LogValues::localIso(subscribedAt))});
    if (subscribedAt && *subscribedAt >= threshold) {
        result.action = Check::Action::StillCurrent;
        result.log.append(LogLine{LogLevel::Info, QStringLiteral("_onSubscriptionTimerFire пропуск sendSubscribe: подписка еще актуальна")});
        return result;
    }
    // Also reached when there has been no success yet, so a first subscription needs no case of
    // its own.
    result.action = Check::Action::Subscribe;
    return result;
}

SubscriptionSchedule::Recovery SubscriptionSchedule::afterFailure(const std::optional<QDateTime> &errorSince, const QDateTime &now)
{
    Recovery result;
    // A first failure starts the run at now, giving an elapsed time of 0 and so a retry. The
    // caller must pass this value back on the next failure, or the run would start afresh each
    // time and never reach the alert.
    result.errorSince = errorSince.value_or(now);
    const qint64 elapsedMs = result.errorSince.msecsTo(now);
    const qint64 limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(kErrorPopupAfter).count();
    // Exactly 60 minutes already shows the alert, and later failures of the same run do so again.
    if (elapsedMs >= limitMs) {
        result.action = Recovery::Action::ShowAlert;
        result.log.append(LogLine{LogLevel::Error, QStringLiteral("Ошибка _onSubscriptionTimerFire не устранена за [%1] минут, показываем popup")
                                                       .arg(kErrorPopupAfter.count())});
        return result;
    }
    result.action = Recovery::Action::Retry;
    // The elapsed minutes are cut, not rounded: 59 min 59 s is logged as 59.
    result.log.append(LogLine{LogLevel::Info, QStringLiteral("Восстановление _onSubscriptionTimerFire: повтор через [%1] минут elapsedМинут[%2] лимитМинут[%3]")
                                                  .arg(std::chrono::duration_cast<std::chrono::minutes>(kRetryInterval).count())
                                                  .arg(elapsedMs / 60000)
                                                  .arg(kErrorPopupAfter.count())});
    return result;
}

