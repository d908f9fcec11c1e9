#pragma once

#include "support/reporting/error_reporter.h"

#include <QList>

// Stack traces of the running program, resolved to function, file and line from the program's
// debug information where there is some.
namespace StackTrace {

// The stack of the caller, innermost frame first, without this function's own frame and `skip`
// more frames above it.
QList<StackFrame> current(int skip = 0);

// The frame of one code address of this process.
StackFrame resolve(quint64 address);

} // namespace StackTrace
