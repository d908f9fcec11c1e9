/*
 * Holds one screen saver inhibition through asynchronous D-Bus calls. m_asked records what the
 * caller wants and m_cookie what the service has granted; the two can differ while an answer is
 * under way. inhibit() and a new service owner both lead to ask(), whose reply handler looks at
 * m_asked again before it keeps the cookie.
 */
#include "app/screen_saver_inhibitor.h"

#include "support/logger/logger_extension.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
    if (m_bus.isConnected()) {
        auto *watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) { onOwnerChanged(newOwner); });
    }
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::inhibit()
{
    // A repeated call sends nothing, even after a refusal; release() clears the flag and so allows
    // a new request.
    if (m_asked) {
        return;
    }
    m_asked = true;
    if (!m_bus.isConnected()) {
        logI(QStringLiteral("Screen saver: no session bus, not held off"));
        emit answered();
        return;
    }
    ask();
}

void ScreenSaverInhibitor::onOwnerChanged(const QString &newOwner)
{
    // A cookie was given by the owner that is gone now.
    m_cookie.reset();
    // An empty owner means that the service left the bus. m_asked stays set, so the next owner is
    // asked.
    if (m_asked && !newOwner.isEmpty()) {
        logI(QStringLiteral("Screen saver: the service appeared on the bus, asking again"));
        ask();
    }
}

void ScreenSaverInhibitor::ask()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    call << QStringLiteral("guest-screen") << QStringLiteral("The guest screen shows the order");
    // As a child of this object the watcher dies with it, so the handler cannot run on a destroyed
    // inhibitor.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            logI(QStringLiteral("Screen saver: not held off [%1]").arg(reply.error().name()));
        } else if (m_asked) {
            m_cookie = reply.value();
            logI(QStringLiteral("Screen saver: held off"));
        } else {
            // Released before the answer came: give the cookie back at once.
            m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit")) << reply.value(),
                       QDBus::NoBlock);
        }
        emit answered();
    });
}

void ScreenSaverInhibitor::release()
{
    // Cleared even when there is no cookie yet, so that the handler in ask() hands back one that
    // arrives later.
    m_asked = false;
    if (!m_cookie) {
        return;
    }
    // NoBlock sends without waiting for a reply, so the destructor, which comes through here, is
    // not held up by the service.
    m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit")) << *m_cookie,
               QDBus::NoBlock);
    m_cookie.reset();
}
