/*
 * Decides health from the link's state: while rebuilding, 59,999 ms without listening passes,
 * 60,000 fails.
 */
#include "core/services/health/healthz_verdict.h"

bool HealthzVerdict::healthy(bool listening, bool rebuilding, const QDateTime &downSince, const QDateTime &now)
{
    if (listening) {
        return true;
    }
    return rebuilding && downSince.msecsTo(now) < std::chrono::milliseconds(kNoConsumerGrace).count();
}
