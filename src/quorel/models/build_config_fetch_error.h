#pragma once

#include <QString>

#include <stdexcept>

// A build configuration could not be fetched from the configuration server: no answer, an HTTP
// error status, or a body that is not a build configuration.
class BuildConfigFetchError : public std::runtime_error {
public:
    // `httpStatus` 0: no HTTP answer.
    BuildConfigFetchError(int httpStatus, const QString &message)
        : std::runtime_error(message.toStdString()), m_httpStatus(httpStatus)
    {
    }

    int httpStatus() const { return m_httpStatus; }

private:
    int m_httpStatus;
};
