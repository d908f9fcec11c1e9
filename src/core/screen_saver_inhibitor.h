#pragma once

#include <QDBusConnection>
#include <QObject>

typedef struct _XDisplay Display;

#include <functional>
#include <memory>
#include <optional>

class XBlankingSuspend;

// Keeps the desktop's screen saver and display blanking away while the guest screen shows,
// where the session offers org.freedesktop.ScreenSaver over D-Bus. Where it does not (no
// session bus, no such service: a kiosk on bare X), it holds off X's own blanking and DPMS
// through the X screen-saver extension instead, and says which in the log. Whenever the service appears on the
// bus later, or another process takes it over (the desktop's screen saver restarted, which
// forgets what it held), it is asked again.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

    // The X display whose blanking is held off where no service can be asked; null: none.
    using XDisplaySource = std::function<Display *()>;

    explicit ScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr,
                                  XDisplaySource xDisplay = {});
    // Releases the inhibition.
    ~ScreenSaverInhibitor() override;

    // Asks the screen saver to stay away; the answer comes later.
    void inhibit();
    void release();

    // The screen saver's cookie while it is held off.
    std::optional<uint> cookie() const { return m_cookie; }
    // Whether X's own blanking is held off (no service could be asked).
    bool holdsXBlanking() const;

signals:
    // The screen saver answered: held off (`cookie()` set), or not.
    void answered();

private:
    // Sends the request; the answer sets the cookie.
    void ask();
    void onOwnerChanged(const QString &newOwner);
    // No service held it off: X's own blanking, where the program runs on X.
    void holdXBlanking();

    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
    bool m_asked = false;
    XDisplaySource m_xDisplay;
    std::unique_ptr<XBlankingSuspend> m_xBlanking;
};
