#pragma once

#include <QString>

#include <stdexcept>

// A failed load of a design image; its text is what the overlay's panel shows.
class FigmaError : public std::runtime_error {
public:
    explicit FigmaError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
