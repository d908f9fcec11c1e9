#pragma once

#include <QString>

#include <exception>
#include <memory>

// Any failure as a value: a caught exception of any type, or a plain message such as
// "Was Skip". Keeps the exception itself, so a handler can ask for its type.
class AnyError {
public:
    static AnyError fromException(std::exception_ptr exception);
    template <class E>
    static AnyError from(E error)
    {
        return fromException(std::make_exception_ptr(std::move(error)));
    }
    static AnyError fromText(QString text);

    // The demangled class name of an exception ("std::runtime_error").
    static QString typeNameOf(const std::exception &error);

    // The class of the error ("HttpError", "std::logic_error"); "String" for a message.
    const QString &typeName() const { return m_typeName; }
    // The error's text (what() of an exception, the message itself).
    const QString &toString() const { return m_text; }
    // Errors of the program itself (std::logic_error and the standard bad_* errors), as
    // opposed to failures of the outside world.
    bool isProgrammingError() const { return m_programmingError; }
    bool isMessage() const { return !m_exception; }

    std::exception_ptr exception() const { return m_exception; }

    // The exception as E; null when it is not one.
    template <class E>
    const E *as() const
    {
        if (!m_exception) {
            return nullptr;
        }
        try {
            std::rethrow_exception(m_exception);
        } catch (const E &error) {
            return &error;
        } catch (...) {
            return nullptr;
        }
    }

private:
    std::exception_ptr m_exception;
    QString m_typeName;
    QString m_text;
    bool m_programmingError = false;
};
