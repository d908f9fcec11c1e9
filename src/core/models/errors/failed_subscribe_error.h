#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

// The subscribe task did not succeed. Its text is "FailedSubscribeError" or, with a message,
// FailedSubscribeError: "message".
class FailedSubscribeError : public std::exception {
public:
    FailedSubscribeError() : FailedSubscribeError(std::nullopt) {}
    explicit FailedSubscribeError(std::optional<QString> message);

    const std::optional<QString> &message() const { return m_message; }
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::optional<QString> m_message;
    std::string m_what;
};
