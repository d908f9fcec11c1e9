#pragma once

#include "support/async/attempt.h"
#include "support/rest/error_executor.h"
#include "support/rest/http_error.h"
#include "support/rest/request_exception_mapper_base.h"
#include "support/rest/response_details.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// The parts of RequestBase that do not depend on the data type.
namespace RequestSupport {
// Sends a failure without an HTTP response to the error reporter.
void reportNetworkError(const AnyError &error);
// Reports an internal failure and logs it with the tag "RequestBase catchInternalError".
void catchInternalError(const AnyError &error);
// The default display: a non-null text in the message bar as an error.
void showInMessageBar(const std::optional<QString> &text);

// The progress overlay request of one request object; shared with the overlay's cancel action,
// which may outlive the request.
struct ProgressState {
    bool skip = false;
    std::optional<QString> progressKey;
    QList<std::function<void()>> hideCallbacks;
};
// Opens an overlay request; `onCancel` runs when the user cancels it.
std::optional<QString> showProgress(bool isCancelable, std::function<void()> onCancel);
void hideProgress(const QString &key);
} // namespace RequestSupport

// One backend call with its error handling. It awaits the call, sorts the outcome into data,
// network error, API error or internal error, optionally shows the blocking progress overlay,
// and runs the caller's handlers in a fixed order. `send` never throws: every failure ends in
// the returned ResponseDetails and in the handlers. One object serves one `send`; handlers are
// registered before it and run on the UI thread in registration order.
template <class T>
class RequestBase {
public:
    using Call = std::function<QCoro::Task<T>()>;
    using Display = std::function<void(const std::optional<QString> &)>;

    RequestBase(Call call, std::shared_ptr<RequestExceptionMapperBase> mapper)
        : m_call(std::move(call)), m_mapper(std::move(mapper)), m_state(std::make_shared<RequestSupport::ProgressState>()),
          m_display(&RequestSupport::showInMessageBar)
    {
    }
    virtual ~RequestBase() = default;
    RequestBase(const RequestBase &) = delete;
    RequestBase &operator=(const RequestBase &) = delete;

    void onResponse(std::function<void(const T &)> handler) { m_responseHandlers.append(std::move(handler)); }
    void onFinish(std::function<void(const ResponseDetails<T> &)> handler) { m_finishHandlers.append(std::move(handler)); }
    void onFinishWithError(std::function<void(const ResponseDetails<T> &)> handler)
    {
        m_finishWithErrorHandlers.append(std::move(handler));
    }
    void onErrorApi(std::function<void(const RequestException &)> handler, std::optional<int> forCode = std::nullopt)
    {
        ErrorExecutor<RequestException> executor;
        executor.forCode = forCode;
        executor.handler = std::move(handler);
        m_apiExecutors.append(std::move(executor));
    }
    void onErrorApiDefault(std::function<void(const RequestException &)> handler)
    {
        ErrorExecutor<RequestException> executor;
        executor.isDefault = true;
        executor.handler = std::move(handler);
        m_apiExecutors.append(std::move(executor));
    }
    void onErrorNetworkDefault(std::function<void(const AnyError &)> handler)
    {
        m_networkExecutors.append(defaultExecutor(std::move(handler)));
    }
    void onErrorUnhandledDefault(std::function<void(const AnyError &)> handler)
    {
        m_unhandledExecutors.append(defaultExecutor(std::move(handler)));
    }
    void addApiExecutor(ErrorExecutor<RequestException> executor) { m_apiExecutors.append(std::move(executor)); }
    void addNetworkExecutor(ErrorExecutor<AnyError> executor) { m_networkExecutors.append(std::move(executor)); }
    void addUnhandledExecutor(ErrorExecutor<AnyError> executor) { m_unhandledExecutors.append(std::move(executor)); }
    void onProgressShown(std::function<void()> callback) { m_showCallbacks.append(std::move(callback)); }
    void onProgressHidden(std::function<void()> callback) { m_state->hideCallbacks.append(std::move(callback)); }

    // Shows the blocking progress overlay while the request runs; the user may cancel it.
    void withProgressDialog()
    {
        m_isShowProgress = true;
        m_isCancelable = true;
    }
    bool isShowProgress() const { return m_isShowProgress; }

    QCoro::Task<ResponseDetails<T>> send()
    {
        m_state->skip = false;
        if (m_isShowProgress) {
            showProgress();
        }
        ResponseDetails<T> details = co_await execute();
        if (m_state->skip) {
            // Cancelled by the user: no handler runs, whatever the call brought.
            ResponseDetails<T> skipped;
            skipped.message = AnyError::fromText(QStringLiteral("Was Skip"));
            skipped.isError = true;
            co_return skipped;
        }
        hideProgress();
        notify(details);
        co_return details;
    }

    // Hides the overlay and makes `send` end as skipped; the call itself goes on.
    void cancel()
    {
        cancelState(m_state);
    }

    void displayError(const std::optional<QString> &text)
    {
        if (!m_display) {
            return;
        }
        try {
            m_display(text);
        } catch (...) {
            // Showing is best effort: a failure to show changes nothing for the request.
        }
    }

protected:
    void setDisplay(Display display) { m_display = std::move(display); }

    // An HTTP error response, before it is mapped: reports and rules of the application.
    virtual void onApiError(const HttpError &) {}

    void hideProgress()
    {
        if (const auto key = std::exchange(m_state->progressKey, std::nullopt)) {
            RequestSupport::hideProgress(*key);
            runCallbacks(m_state->hideCallbacks);
        }
    }

private:
    static ErrorExecutor<AnyError> defaultExecutor(std::function<void(const AnyError &)> handler)
    {
        ErrorExecutor<AnyError> executor;
        executor.isDefault = true;
        executor.handler = std::move(handler);
        return executor;
    }

    static void cancelState(const std::shared_ptr<RequestSupport::ProgressState> &state)
    {
        if (const auto key = std::exchange(state->progressKey, std::nullopt)) {
            RequestSupport::hideProgress(*key);
            runCallbacks(state->hideCallbacks);
        }
        state->skip = true;
    }

    static void runCallbacks(const QList<std::function<void()>> &callbacks)
    {
        for (const auto &callback : callbacks) {
            guard(callback);
        }
    }

    // A failing handler is an internal error of the program: logged and reported, and the
    // other handlers still run.
    static void guard(const std::function<void()> &handler)
    {
        try {
            handler();
        } catch (...) {
            RequestSupport::catchInternalError(AnyError::fromException(std::current_exception()));
        }
    }

    void showProgress()
    {
        hideProgress();
        std::weak_ptr<RequestSupport::ProgressState> weak = m_state;
        m_state->progressKey = RequestSupport::showProgress(m_isCancelable, [weak] {
            if (auto state = weak.lock()) {
                cancelState(state);
            }
        });
        if (m_state->progressKey) {
            runCallbacks(m_showCallbacks);
        }
    }

    QCoro::Task<ResponseDetails<T>> execute()
    {
        Outcome<T> called = co_await attempt(m_call());
        if (called.isSuccess()) {
            co_return ResponseDetails<T>::success(std::move(called.value()));
        }
        co_return classify(called.error().exception());
    }

    ResponseDetails<T> classify(std::exception_ptr failure)
    {
        try {
            try {
                std::rethrow_exception(failure);
            } catch (const ResponseDetails<T> &thrown) {
                return thrown;
            } catch (const RequestException &api) {
                ResponseDetails<T> details;
                details.errorApi = api;
                return details;
            } catch (const HttpError &http) {
                if (http.response()) {
                    return apiError(http);
                }
            } catch (...) {
            }
            const AnyError error = AnyError::fromException(failure);
            RequestSupport::reportNetworkError(error);
            ResponseDetails<T> details;
            details.errorNetwork = error;
            return details;
        } catch (...) {
            const AnyError error = AnyError::fromException(std::current_exception());
            RequestSupport::catchInternalError(error);
            ResponseDetails<T> details;
            details.message = error;
            return details;
        }
    }

    ResponseDetails<T> apiError(const HttpError &error)
    {
        onApiError(error);
        ResponseDetails<T> details;
        if (!error.response()) {
            details.message = AnyError::fromText(QStringLiteral("HTTP error has a null response [") + error.toString() + QLatin1Char(']'));
            return details;
        }
        if (!m_mapper) {
            throw std::logic_error("RequestBase: no exception mapper");
        }
        details.errorApi = m_mapper->instanceException(*error.response());
        return details;
    }

    void notify(const ResponseDetails<T> &details)
    {
        const std::function<void(std::function<void()>)> guarded = [](std::function<void()> handler) { guard(handler); };
        if (!details.isError && details.data) {
            for (const auto &handler : m_responseHandlers) {
                guard([&] { handler(*details.data); });
            }
        } else if (details.errorNetwork) {
            if (!ErrorExecutors::run(m_networkExecutors, *details.errorNetwork, guarded)) {
                ErrorExecutors::run(m_unhandledExecutors, *details.errorNetwork, guarded);
            }
        } else if (details.errorApi) {
            if (!ErrorExecutors::run(m_apiExecutors, *details.errorApi, guarded)) {
                ErrorExecutors::run(m_unhandledExecutors, AnyError::from(*details.errorApi), guarded);
            }
        } else if (details.message) {
            ErrorExecutors::run(m_unhandledExecutors, *details.message, guarded);
        }
        if (details.isError) {
            for (const auto &handler : m_finishWithErrorHandlers) {
                guard([&] { handler(details); });
            }
        }
        for (const auto &handler : m_finishHandlers) {
            guard([&] { handler(details); });
        }
    }

    Call m_call;
    std::shared_ptr<RequestExceptionMapperBase> m_mapper;
    std::shared_ptr<RequestSupport::ProgressState> m_state;
    Display m_display;
    bool m_isShowProgress = false;
    bool m_isCancelable = false;
    QList<std::function<void()>> m_showCallbacks;
    QList<std::function<void(const T &)>> m_responseHandlers;
    QList<std::function<void(const ResponseDetails<T> &)>> m_finishHandlers;
    QList<std::function<void(const ResponseDetails<T> &)>> m_finishWithErrorHandlers;
    QList<ErrorExecutor<AnyError>> m_unhandledExecutors;
    QList<ErrorExecutor<RequestException>> m_apiExecutors;
    QList<ErrorExecutor<AnyError>> m_networkExecutors;
};
