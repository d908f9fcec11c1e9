/*
 * Starts Xvfb on a display number derived from the process id, connects to it, and on destruction
 * closes the connection before ending the server. After construction either display() is set or
 * error() says why not. The screen saver calls use the connection unchecked, so they need a
 * display.
 */
#include "private_x_server.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <unistd.h>

PrivateXServer::PrivateXServer()
{
    // A display number of this process's own, above those a desktop uses.
    const int number = 100 + int(::getpid() % 800);
    // Process 4321 gives 4321 % 800 = 321 and so display :421; the range is 100 to 899.
    const QString name = QStringLiteral(":%1").arg(number);
    m_server.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                           QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start (the package xvfb is needed)");
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (!m_display && waited.elapsed() < 20000 && m_server.state() == QProcess::Running) {
        // The socket file may exist before the server answers. A failed open leaves m_display null
        // and is tried again after 50 ms.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
            m_display = XOpenDisplay(name.toLatin1().constData());
        }
        if (!m_display) {
            QThread::msleep(50);
        }
    }
    if (!m_display) {
        m_error = QStringLiteral("Xvfb %1 could not be opened: %2").arg(name, QString::fromLocal8Bit(m_server.readAllStandardError()));
    }
}

PrivateXServer::~PrivateXServer()
{
    if (m_display) {
        XCloseDisplay(m_display);
    }
    m_server.terminate();
    m_server.waitForFinished(5000);
}

void PrivateXServer::blankAfter(int seconds)
{
    XSetScreenSaver(m_display, seconds, 0, PreferBlanking, AllowExposures);
    // Xlib buffers requests; this waits until the server has handled the new timeout.
    XSync(m_display, False);
}

bool PrivateXServer::blanking() const
{
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info);
    const bool on = info->state == ScreenSaverOn;
    XFree(info);
    return on;
}
