#pragma once

#include "core/api/failed_request_interceptor.h"
#include "core/api/request_exception_mapper.h"
#include "core/models/errors/api_unknown_error.h"
#include "support/rest/outcome.h"
#include "support/rest/request_base.h"

// Marks an error whose 401 must not end the login: the token could not be renewed for a passing
// reason (no answer, a server error), so the stored login data were kept on purpose. A request
// passes the mark on in `ResponseDetails::errorMarks`.
inline const QString kHttpErrorLoginKept = QStringLiteral("loginKept");

// A backend call of this application: the request framework with the application's error texts
// (RequestExceptionMapper), and every API error reported (FailedRequestInterceptor). It shows
// nothing and forgets nothing by itself: the caller decides from the outcome what the screen
// shows (`RequestFailureUi`, core/dialogs/request_failure_ui.h) and whether a 401 ends the login.
template <class T>
class Request : public RequestBase<T> {
public:
    using typename RequestBase<T>::Call;

    explicit Request(Call call) : RequestBase<T>(std::move(call), std::make_shared<RequestExceptionMapper>()) {}

    // What a service completes with: the data, or errorApi, else errorNetwork, else message,
    // else an ApiUnknownError with `unknownMessage`; a failure tells its kind
    // (`Outcome::requestFailure`). A request cancelled by the user ends with its "Was Skip"
    // message, so that nobody waits for it for ever.
    static Outcome<T> outcome(const ResponseDetails<T> &details, const QString &unknownMessage)
    {
        if (!details.isError && details.data) {
            return Outcome<T>::success(*details.data);
        }
        if (auto failure = details.failure()) {
            return Outcome<T>::failure(std::move(*failure), details.failureKind());
        }
        return Outcome<T>::failure(AnyError::from(ApiUnknownError(unknownMessage)), RequestFailureKind::Internal);
    }

protected:
    void onApiError(const HttpError &error) override { m_failedRequestInterceptor.report(error); }

private:
    FailedRequestInterceptor m_failedRequestInterceptor;
};
