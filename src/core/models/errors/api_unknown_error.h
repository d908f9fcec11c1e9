#pragma once

#include <QString>

#include <exception>
#include <string>

// A failed backend call that carries nothing else to say. Its text is
// Unknown error: "message".
class ApiUnknownError : public std::exception {
public:
    explicit ApiUnknownError(QString message);

    const QString &message() const { return m_message; }
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};
