#include "support/reporting/symbolizer.h"

#include "support/reporting/stack_trace.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// One thread that never expires: the debug information is loaded per thread.
QThreadPool &worker()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

} // namespace

QFuture<QList<StackFrame>> Symbolizer::symbolize(QList<StackFrame> frames)
{
    return QtConcurrent::run(&worker(), [frames = std::move(frames)] { return StackTrace::symbolize(frames); });
}
