/*
 * Sets TZ only when absent; an empty value counts as set.
 */
#include "support/app/process_time_zone.h"

#include <QtGlobal>

void ProcessTimeZone::readOnce()
{
    if (qEnvironmentVariableIsSet("TZ")) {
        return;
    }
    qputenv("TZ", ":/etc/localtime");
}
