#pragma once

#include "support/time/clock.h"

#include <QString>

#include <stdexcept>

// An operation did not finish within its time limit.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError(const QString &message, Clock::Duration limit)
        : std::runtime_error(message.toStdString()), m_limit(limit)
    {
    }

    Clock::Duration limit() const { return m_limit; }
    QString message() const { return QString::fromStdString(what()); }

private:
    Clock::Duration m_limit;
};
