/*
 * Formats the text once, so what() can return a stored pointer.
 */
#include "core/models/errors/api_unknown_error.h"

// toString() reads m_message, so that field must be declared before m_what.
ApiUnknownError::ApiUnknownError(QString message) : m_message(std::move(message)), m_what(toString().toStdString()) {}

QString ApiUnknownError::toString() const
{
    return QStringLiteral("Unknown error: \"%1\"").arg(m_message);
}
