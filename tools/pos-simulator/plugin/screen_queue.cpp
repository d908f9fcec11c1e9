/*
 * Joins a screen's terminal id and the configured component key, which is read once and then kept.
 */
#include "plugin/screen_queue.h"

#include "configs/config_product.h"

QString guestScreenComponentKey()
{
    static const QString key = ConfigProduct().componentKey();
    return key;
}

QString screenQueueName(const QString &screenTerminalId)
{
    return screenTerminalId + QLatin1Char('-') + guestScreenComponentKey();
}
