#pragma once

#include "support/time/clock.h"

#include <QList>
#include <QString>

#include <chrono>

// A guest screen that asked the plugin for display updates.
struct ScreenSubscription {
    QString terminalId;
    QString deviceName;
    // The POS terminal whose plugin it subscribed at ("" for the plugin's first): the contexts
    // it is sent name that terminal, as the screen checks.
    QString pluginTerminalId;
    Clock::TimePoint subscribedAt;
    // The plugin stops sending when the screen has not renewed by then.
    Clock::TimePoint expiresAt;
};

// The screens subscribed to the plugin, one entry per terminal id. A subscription lasts the
// plugin's session time-out; the screen renews it before that by subscribing again.
class ScreenSubscriptions {
public:
    // Adds or renews the screen's subscription from now; whether it is new (or had expired).
    bool subscribe(const QString &terminalId, const QString &deviceName, std::chrono::minutes sessionTimeout,
                   const QString &pluginTerminalId = QString());
    // Subscriptions that have not expired, in the order the screens first subscribed.
    QList<ScreenSubscription> active() const;
    const QList<ScreenSubscription> &all() const { return m_subscriptions; }
    // The plugin restarted: it knows no screen until each subscribes again.
    void forgetAll() { m_subscriptions.clear(); }

private:
    QList<ScreenSubscription> m_subscriptions;
};
