/*
 * Holds one message, hidden by its timer or by the user.
 */
#include "support/ui/flushbar_overlay.h"

FlushbarOverlay::FlushbarOverlay(QObject *parent) : QObject(parent) {}

void FlushbarOverlay::present(const FlushbarMessage &message)
{
    m_message = message;
    m_shown = true;
    m_timer.startOnce(message.duration, [this] { dismiss(); });
    emit changed();
}

void FlushbarOverlay::dismiss()
{
    m_timer.cancel();
    // Emits only on a real change; the message stays readable after hiding.
    if (m_shown) {
        m_shown = false;
        emit changed();
    }
}
