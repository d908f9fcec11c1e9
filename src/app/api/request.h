#pragma once

#include "app/api/failed_request_interceptor.h"
#include "app/api/request_exception_mapper.h"
#include "app/app_translates.h"
#include "app/models/errors/api_unknown_error.h"
#include "app/services/service_auth.h"
#include "support/di/service_registry.h"
#include "support/rest/outcome.h"
#include "support/rest/request_base.h"
#include "support/ui/alert_presenter.h"

// Marks an error whose 401 must not end the login: the token could not be renewed for a passing
// reason (no answer, a server error), so the stored login data were kept on purpose.
inline const QString kHttpErrorLoginKept = QStringLiteral("loginKept");

// A backend call of this application. Every API error is reported; a 401 while a token is held
// shows the authentication alert and makes the application forget its login and payload
// (`isAutoCatchTokenError`); with `isShowDefaultErrors` every failure the caller does not handle
// shows an alert.
template <class T>
class Request : public RequestBase<T> {
public:
    using typename RequestBase<T>::Call;

    explicit Request(Call call, bool isShowDefaultErrors = true, bool isAutoCatchTokenError = true)
        : RequestBase<T>(std::move(call), std::make_shared<RequestExceptionMapper>()),
          m_isAutoCatchTokenError(isAutoCatchTokenError), m_isShowDefaultErrors(isShowDefaultErrors),
          m_errorConnectionText(AppTranslates::toString(AppTranslates::errorConnection)),
          m_errorUnknownText(AppTranslates::toString(AppTranslates::errorUnknown))
    {
        if (!m_isShowDefaultErrors) {
            return;
        }
        this->onErrorNetworkDefault([this](const AnyError &error) {
            m_debugMessage = error.toString();
            this->displayError(m_errorConnectionText);
        });
        this->onErrorApiDefault([this](const RequestException &error) {
            m_debugMessage = error.toString();
            this->displayError(error.displayText());
        });
        this->onErrorUnhandledDefault([this](const AnyError &error) {
            m_debugMessage = error.toString();
            this->displayError(m_errorUnknownText);
        });
        this->setDisplay([this](const std::optional<QString> &text) {
            if (!text || text->isEmpty()) {
                return;
            }
            AlertRequest alert;
            alert.title = *text;
            alert.debugMessage = m_debugMessage;
            alert.isError = true;
            di::get<AlertPresenter>()->showAlert(alert);
        });
    }

    bool isAutoCatchTokenError() const { return m_isAutoCatchTokenError; }
    bool isShowDefaultErrors() const { return m_isShowDefaultErrors; }
    const QString &debugMessage() const { return m_debugMessage; }

    // What a service completes with: the data, or errorApi, else errorNetwork, else message,
    // else an ApiUnknownError with `unknownMessage`. A request cancelled by the user ends with
    // its "Was Skip" message, so that nobody waits for it for ever.
    static Outcome<T> outcome(const ResponseDetails<T> &details, const QString &unknownMessage)
    {
        if (!details.isError && details.data) {
            return Outcome<T>::success(*details.data);
        }
        if (auto failure = details.failure()) {
            return Outcome<T>::failure(std::move(*failure));
        }
        return Outcome<T>::failure(AnyError::from(ApiUnknownError(unknownMessage)));
    }

protected:
    void onApiError(const HttpError &error) override
    {
        m_failedRequestInterceptor.report(error);
        if (!m_isAutoCatchTokenError || error.statusCode() != 401 || error.extra().value(kHttpErrorLoginKept).toBool()) {
            return;
        }
        auto auth = di::get<ServiceAuth>();
        if (!auth->isContainsToken()) {
            return;
        }
        this->hideProgress();
        this->displayError(AppTranslates::toString(AppTranslates::authErrorTitle));
        auth->clearApp();
    }

private:
    bool m_isAutoCatchTokenError;
    bool m_isShowDefaultErrors;
    QString m_errorConnectionText;
    QString m_errorUnknownText;
    FailedRequestInterceptor m_failedRequestInterceptor;
    QString m_debugMessage;
};
