#pragma once

#include <QList>
#include <QString>

// A text cut at every run of decimal digits, for drawing the digits in an accent colour.
namespace DigitSpans {

struct Span {
    QString text;
    bool digits = false;

    bool operator==(const Span &other) const = default;
};

// The pieces in their order: runs of the digits 0-9 and the text between them; empty pieces
// (between two runs, or at either end) are left out.
QList<Span> split(const QString &text);

} // namespace DigitSpans
