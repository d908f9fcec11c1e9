#pragma once

#include "support/reporting/error_reporter.h"

#include <QList>

// Stack traces of the running program, resolved to function, file and line from the program's
// debug information where there is some.
namespace StackTrace {

// The stack of the caller, innermost frame first, without this function's own frame and `skip`
// more frames above it: the addresses and modules only, which takes microseconds. Names, files
// and lines come from `symbolize`.
QList<StackFrame> current(int skip = 0);

// The frames with function, file and line read from the debug information. The first call on a
// thread loads that information (a few hundred milliseconds), so callers on the UI thread leave
// it to the Symbolizer.
QList<StackFrame> symbolize(QList<StackFrame> frames);

// The frame of one code address of this process.
StackFrame resolve(quint64 address);

} // namespace StackTrace
