/*
 * Swaps in a Qt message handler for the guard's lifetime. The constructor saves the handler it
 * replaces; the destructor puts it back and repeats the first platform warning held meanwhile. The
 * state is file-wide because Qt takes a plain function pointer, so only one guard may exist at a
 * time.
 */
#include "support/app/no_display_guard.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QtMessageHandler g_previousHandler = nullptr;
QString g_noDisplayWarning;

bool isPlatformMessage(const char *category)
{
    // A prefix match: "qt.qpa.xcb" counts as well as "qt.qpa".
    return category && std::strncmp(category, "qt.qpa", 6) == 0;
}

void noDisplayHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const QByteArray text = NoDisplayGuard::line(g_noDisplayWarning).toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
        // Runs no destructors or exit handlers and need not flush stdio, hence the explicit flush
        // before it.
        std::_Exit(NoDisplayGuard::kNoDisplay);
    }
    if (isPlatformMessage(context.category)) {
        // Only the first is kept; later ones are dropped.
        if (g_noDisplayWarning.isEmpty()) {
            g_noDisplayWarning = message;
        }
        return;
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    } else {
        const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    }
}

} // namespace

NoDisplayGuard::NoDisplayGuard()
{
    g_noDisplayWarning.clear();
    g_previousHandler = qInstallMessageHandler(noDisplayHandler);
}

NoDisplayGuard::~NoDisplayGuard()
{
    qInstallMessageHandler(g_previousHandler);
    // Warnings of a platform that opened after all are passed on.
    if (!g_noDisplayWarning.isEmpty()) {
        qWarning("%s", qPrintable(g_noDisplayWarning));
        g_noDisplayWarning.clear();
    }
}

QString NoDisplayGuard::line(const QString &platformWarning)
{
    QString text = QStringLiteral("guest-screen: no display to show on");
    if (!platformWarning.isEmpty()) {
        // Trimmed, since a trailing newline would split the message over two lines.
        text += QStringLiteral(" (") + platformWarning.trimmed() + QLatin1Char(')');
    }
    text += QStringLiteral(": start it in a graphical session, or set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM");
    return text;
}
