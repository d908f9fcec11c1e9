#pragma once

#include "support/reporting/error_reporter.h"

#include <QFuture>
#include <QList>

// Names the frames of stack traces off the UI thread. One worker thread does it for the whole
// program and stays for its life: the debug information it loads on its first call (a few
// hundred milliseconds) is kept for the next.
namespace Symbolizer {

// The frames with function, file and line, when the worker has read them.
QFuture<QList<StackFrame>> symbolize(QList<StackFrame> frames);

} // namespace Symbolizer
