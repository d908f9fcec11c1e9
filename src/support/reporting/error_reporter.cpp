/*
 * Finds a tag by scanning the list; the first match wins.
 */
#include "support/reporting/error_reporter.h"

std::optional<QString> FailedRequestReport::tag(const QString &name) const
{
    for (const auto &[key, value] : tags) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}
