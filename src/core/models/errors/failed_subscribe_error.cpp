/*
 * Builds the error text at construction and keeps it for what().
 */
#include "core/models/errors/failed_subscribe_error.h"

FailedSubscribeError::FailedSubscribeError(std::optional<QString> message)
    : m_message(std::move(message)), m_what(toString().toStdString())
{
}

QString FailedSubscribeError::toString() const
{
    // Only an absent message gives the bare name; a present but empty one gives
    // FailedSubscribeError: "".
    if (!m_message) {
        return QStringLiteral("FailedSubscribeError");
    }
    return QStringLiteral("FailedSubscribeError: \"%1\"").arg(*m_message);
}
