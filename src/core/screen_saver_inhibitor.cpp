/*
 * Holds the screen saver off with an asynchronous D-Bus request and falls back to X's own blanking
 * when there is no bus or the request fails. inhibit() records the wish in m_asked and ask() sends
 * the request; the reply handler reads m_asked again, because release() may have run in between. A
 * new owner of the service gets the request again while the wish stands. The X hold is dropped
 * only after a cookie has arrived, so the change from one to the other leaves no gap.
 */
#include "core/screen_saver_inhibitor.h"

#include "core/x_blanking_suspend.h"
#include "support/logger/logger_extension.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus, QObject *parent, XDisplaySource xDisplay)
    : QObject(parent), m_bus(std::move(bus)),
      m_xDisplay(xDisplay ? std::move(xDisplay) : XDisplaySource(&XBlankingSuspend::applicationDisplay))
{
    if (m_bus.isConnected()) {
        // Owner changes cover both directions: a service that appears gives a new owner name, one
        // that leaves gives an empty name.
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
    if (m_asked) {
        return;
    }
    m_asked = true;
    // Without a bus, answered() is emitted inside this call, so a listener must be connected
    // before inhibit() is called.
    if (!m_bus.isConnected()) {
        logI(QStringLiteral("Screen saver: no session bus, not held off"));
        holdXBlanking();
        emit answered();
        return;
    }
    ask();
}

void ScreenSaverInhibitor::onOwnerChanged(const QString &newOwner)
{
    // A cookie was given by the owner that is gone now.
    m_cookie.reset();
    // An empty owner means the service has left. m_asked stays set, so the next owner to appear is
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
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        // Deleted later, not here, because the watcher is still emitting the signal that runs this
        // lambda.
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            logI(QStringLiteral("Screen saver: not held off [%1]").arg(reply.error().name()));
            // After a release() nobody wants the hold any more, so a late error must not start one
            // on X.
            if (m_asked) {
                holdXBlanking();
            }
        } else if (m_asked) {
            m_cookie = reply.value();
            logI(QStringLiteral("Screen saver: held off"));
            // The service holds it now: X's own settings go back as they were.
            m_xBlanking.reset();
        } else {
            // Released before the answer came: give the cookie back at once.
            m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit")) << reply.value(),
                       QDBus::NoBlock);
        }
        emit answered();
    });
}

bool ScreenSaverInhibitor::holdsXBlanking() const
{
    return m_xBlanking && m_xBlanking->isSuspended();
}

void ScreenSaverInhibitor::holdXBlanking()
{
    if (holdsXBlanking()) {
        return;
    }
    Display *display = m_xDisplay ? m_xDisplay() : nullptr;
    if (!display) {
        return;
    }
    // Kept in a local until suspend() succeeds; on failure it is destroyed here and
    // holdsXBlanking() stays false.
    auto blanking = std::make_unique<XBlankingSuspend>(display);
    if (blanking->suspend()) {
        m_xBlanking = std::move(blanking);
        logI(QStringLiteral("Screen saver: X blanking and DPMS held off through the X screen-saver extension"));
    } else {
        logI(QStringLiteral("Screen saver: the X server has no screen-saver extension, X blanking not held off"));
    }
}

void ScreenSaverInhibitor::release()
{
    // Cleared first, so that a reply still on its way is handed back by ask() instead of being
    // stored as a cookie.
    m_asked = false;
    m_xBlanking.reset();
    if (!m_cookie) {
        return;
    }
    m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit")) << *m_cookie,
               QDBus::NoBlock);
    m_cookie.reset();
}
