#pragma once

#include "support/rest/request_exception_mapper_base.h"

// Maps error responses of the backend; a body without a text of its own shows the
// application's text for an unknown error.
class RequestExceptionMapper : public RequestExceptionMapperBase {
protected:
    QString unknownErrorText() const override;
};
