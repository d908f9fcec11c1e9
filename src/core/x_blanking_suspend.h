#pragma once

typedef struct _XDisplay Display;

// X's own blanking held off: the server's screen saver through the X screen-saver extension
// (XScreenSaverSuspend) and its display power management (DPMS). For a kiosk without a session
// screen-saver service (xinit, openbox), where nobody else can be asked. Restored as it was
// when released or destroyed.
class XBlankingSuspend {
public:
    // `display` is not owned and outlives this object.
    explicit XBlankingSuspend(Display *display);
    ~XBlankingSuspend();
    XBlankingSuspend(const XBlankingSuspend &) = delete;
    XBlankingSuspend &operator=(const XBlankingSuspend &) = delete;

    // True when the server has the screen-saver extension and took the suspension.
    bool suspend();
    void restore();
    bool isSuspended() const { return m_suspended; }

    // The application's X display; null when it does not run on X.
    static Display *applicationDisplay();

private:
    Display *m_display;
    bool m_suspended = false;
    bool m_dpmsWasOn = false;
};
