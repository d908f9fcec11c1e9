#pragma once

#include <QString>

// The component key of the guest screen, as the screen itself uses it.
QString guestScreenComponentKey();

// The broker queue of the guest screen with this terminal id: "<terminal id>-guest-screen-app".
QString screenQueueName(const QString &screenTerminalId);
