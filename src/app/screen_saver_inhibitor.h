#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Keeps the desktop's screen saver and display blanking away while the guest screen shows,
// where the session offers org.freedesktop.ScreenSaver over D-Bus. Where it does not (no
// session bus, no such service), it says so in the log. Whenever the service appears on the
// bus later, or another process takes it over (the desktop's screen saver restarted, which
// forgets what it held), it is asked again.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

    explicit ScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    // Releases the inhibition.
    ~ScreenSaverInhibitor() override;

    // Asks the screen saver to stay away; the answer comes later.
    void inhibit();
    void release();

    // The screen saver's cookie while it is held off.
    std::optional<uint> cookie() const { return m_cookie; }

signals:
    // The screen saver answered: held off (`cookie()` set), or not.
    void answered();

private:
    // Sends the request; the answer sets the cookie.
    void ask();
    void onOwnerChanged(const QString &newOwner);

    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
    bool m_asked = false;
};
