/*
 * Lets only the first outcome reach the promise, with m_completed guarding both ways to finish.
 */
#include "support/async/once_completer.h"

#include <stdexcept>

OnceCompleter::OnceCompleter()
{
    m_promise.start();
}

OnceCompleter::~OnceCompleter()
{
    // Has no effect once the completer has been completed or failed.
    fail(std::make_exception_ptr(std::runtime_error("the operation was abandoned")));
}

void OnceCompleter::complete()
{
    if (m_completed) {
        return;
    }
    m_completed = true;
    m_promise.finish();
}

void OnceCompleter::fail(std::exception_ptr error)
{
    if (m_completed) {
        return;
    }
    m_completed = true;
    m_promise.setException(error);
    m_promise.finish();
}
