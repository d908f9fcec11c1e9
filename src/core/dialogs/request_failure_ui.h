#pragma once

#include "support/rest/outcome.h"
#include "support/rest/response_details.h"
#include "support/ui/alert_presenter.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class ServiceAuth;

// What a screen shows when one of its backend requests failed. The request layer shows nothing
// itself; a caller whose failure the staff should see turns the outcome into an alert here and
// shows it through its alert presenter:
//
//     if (auto alert = RequestFailureUi::alertFor(outcome)) {
//         alerts->showAlert(*alert);
//     }
namespace RequestFailureUi {

// The error alert of a failed request: the server's text for an error response ("displayText"
// of the RequestException), "Не удалось подключиться к интернету" when no answer came or it
// could not be read, "Что-то пошло не так" for an error of the request's own handling; the
// error's text as the debug message. Nothing for a request the user cancelled, nor for an
// empty text.
std::optional<AlertRequest> alertFor(const AnyError &error, RequestFailureKind kind);

template <class T>
std::optional<AlertRequest> alertFor(const ResponseDetails<T> &details)
{
    const std::optional<RequestFailureKind> kind = details.failureKind();
    const std::optional<AnyError> failure = details.failure();
    if (!kind || !failure) {
        return std::nullopt;
    }
    return alertFor(*failure, *kind);
}

// Nothing for a success and for a failure that is not a request's.
template <class T>
std::optional<AlertRequest> alertFor(const Outcome<T> &outcome)
{
    if (outcome.isSuccess() || !outcome.requestFailure()) {
        return std::nullopt;
    }
    return alertFor(outcome.error(), *outcome.requestFailure());
}

// The rule of a screen that ends its login on a refused token: a 401 while login data are held,
// which the token renewal did not keep on purpose (`kHttpErrorLoginKept` among `errorMarks`),
// forgets the login and the connection payload (`ServiceAuth::clearApp`). True when it did; the
// caller then says so: `loginLostAlert()`, or `loginLostText()` in the message bar.
bool forgetsLoginOn401(std::optional<RequestFailureKind> kind, const QVariantMap &errorMarks, ServiceAuth &auth);

template <class T>
bool forgetsLoginOn401(const ResponseDetails<T> &details, ServiceAuth &auth)
{
    return forgetsLoginOn401(details.failureKind(), details.errorMarks, auth);
}

// "Не удалось войти в аккаунт".
QString loginLostText();
// The error alert with that title.
AlertRequest loginLostAlert();

} // namespace RequestFailureUi
