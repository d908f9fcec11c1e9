/*
 * Takes stack traces in two steps, because collecting addresses is quick and reading debug
 * information is slow. `current` records the address and module of each frame; `symbolize` later
 * fills in function, file and line through `resolved`, and `resolve` does both steps for one
 * address. The raw address is the only link between the steps, so it must reach the second one
 * unchanged.
 */
#include "support/reporting/stack_trace.h"

// libbacktrace (shipped with GCC) reads the DWARF information: names, files and lines.
#define BOOST_STACKTRACE_USE_BACKTRACE
#include <boost/stacktrace.hpp>

#include <dlfcn.h>

namespace {

StackFrame unresolvedFrame(const boost::stacktrace::frame &frame)
{
    StackFrame result;
    result.address = quint64(reinterpret_cast<quintptr>(frame.address()));
    Dl_info info{};
    // dladdr returns 0 when no loaded object contains the address; the module then stays empty.
    if (dladdr(frame.address(), &info) != 0 && info.dli_fname) {
        result.module = QString::fromUtf8(info.dli_fname);
    }
    return result;
}

StackFrame resolved(StackFrame result)
{
    const boost::stacktrace::frame frame(
        reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(quintptr(result.address)));
    result.function = QString::fromStdString(frame.name());
    result.file = QString::fromStdString(frame.source_file());
    result.line = int(frame.source_line());
    return result;
}

} // namespace

QList<StackFrame> StackTrace::current(int skip)
{
    // Skip this function itself as well.
    const boost::stacktrace::stacktrace trace(std::size_t(skip) + 1, std::size_t(-1));
    QList<StackFrame> frames;
    frames.reserve(qsizetype(trace.size()));
    for (const auto &frame : trace) {
        frames.append(unresolvedFrame(frame));
    }
    return frames;
}

QList<StackFrame> StackTrace::symbolize(QList<StackFrame> frames)
{
    for (StackFrame &frame : frames) {
        // Frames that already have a name, or have no address to look up, keep their place and
        // pass through unchanged.
        if (frame.function.isEmpty() && frame.address != 0) {
            frame = resolved(std::move(frame));
        }
    }
    return frames;
}

StackFrame StackTrace::resolve(quint64 address)
{
    return resolved(unresolvedFrame(
        boost::stacktrace::frame(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(quintptr(address)))));
}
