/*
 * Keeps one entry per screen and judges expiry against the clock at each call; expired entries
 * stay in the list but are left out of active().
 */
#include "plugin/screen_subscriptions.h"

bool ScreenSubscriptions::subscribe(const QString &terminalId, const QString &deviceName,
                                    std::chrono::minutes sessionTimeout, const QString &pluginTerminalId)
{
    const auto now = Clock::current().nowPoint();
    for (ScreenSubscription &subscription : m_subscriptions) {
        if (subscription.terminalId == terminalId) {
            // Read before expiresAt is overwritten. At exactly the expiry time the entry counts as
            // expired, matching active(): 240 minutes from 10:00 ends at 14:00 sharp. Renewing in
            // place keeps the screen's position in the list.
            const bool wasExpired = subscription.expiresAt <= now;
            subscription.deviceName = deviceName;
            subscription.pluginTerminalId = pluginTerminalId;
            subscription.subscribedAt = now;
            subscription.expiresAt = now + sessionTimeout;
            return wasExpired;
        }
    }
    m_subscriptions.append(ScreenSubscription{terminalId, deviceName, pluginTerminalId, now, now + sessionTimeout});
    return true;
}

QList<ScreenSubscription> ScreenSubscriptions::active() const
{
    const auto now = Clock::current().nowPoint();
    QList<ScreenSubscription> result;
    for (const ScreenSubscription &subscription : m_subscriptions) {
        if (subscription.expiresAt > now) {
            result.append(subscription);
        }
    }
    return result;
}
