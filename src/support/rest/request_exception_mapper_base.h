#pragma once

#include "support/rest/request_exception.h"

// Turns an HTTP error response into a RequestException. `displayText` is the body's "error"
// when it is a non-blank string, else its "detail" when that is a non-blank string, else the
// application's text for an unknown error. `key` is the body's "error_code" when the body is an
// object with that key, else the body's text (nothing without a body).
class RequestExceptionMapperBase {
public:
    virtual ~RequestExceptionMapperBase() = default;

    RequestException instanceException(const HttpResponse &response) const;

protected:
    virtual QString unknownErrorText() const = 0;
};
