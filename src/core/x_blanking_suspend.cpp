/*
 * Holds off the X server's screen saver and display power management, and undoes both on restore
 * or destruction. The suspended flag pairs the two calls, so repeating either one sends nothing
 * more to the server.
 */
#include "core/x_blanking_suspend.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

XBlankingSuspend::XBlankingSuspend(Display *display) : m_display(display) {}

XBlankingSuspend::~XBlankingSuspend()
{
    restore();
}

bool XBlankingSuspend::suspend()
{
    // The server counts suspensions per client, so a second one would need a second release.
    if (!m_display || m_suspended) {
        return m_suspended;
    }
    int event = 0;
    int error = 0;
    if (!XScreenSaverQueryExtension(m_display, &event, &error)) {
        return false;
    }
    XScreenSaverSuspend(m_display, True);
    if (DPMSQueryExtension(m_display, &event, &error) && DPMSCapable(m_display)) {
        CARD16 level = 0;
        BOOL enabled = False;
        DPMSInfo(m_display, &level, &enabled);
        // Remembered so that restore() does not switch on power management that was already off.
        m_dpmsWasOn = enabled;
        if (enabled) {
            DPMSDisable(m_display);
        }
    }
    // Xlib buffers requests; without the flush they could wait until later traffic.
    XFlush(m_display);
    m_suspended = true;
    return true;
}

void XBlankingSuspend::restore()
{
    if (!m_suspended) {
        return;
    }
    // Cleared first, so the destructor does nothing after an explicit restore.
    m_suspended = false;
    XScreenSaverSuspend(m_display, False);
    if (m_dpmsWasOn) {
        DPMSEnable(m_display);
    }
    XFlush(m_display);
}

Display *XBlankingSuspend::applicationDisplay()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
