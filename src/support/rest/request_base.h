#pragma once

#include "support/async/attempt.h"
#include "support/rest/error_executor.h"
#include "support/rest/http_error.h"
#include "support/rest/request_exception_mapper_base.h"
#include "support/rest/response_details.h"
#include "support/ui/progress_presenter.h"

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

// The progress overlay request of one request object; shared with the overlay's cancel action,
// which may outlive the request.
struct ProgressState {
    bool skip = false;
    // Where the overlay is shown; none: no overlay.
    std::shared_ptr<ProgressPresenter> presenter;
    std::optional<QString> progressKey;
    QList<std::function<void()>> hideCallbacks;
};
} // namespace RequestSupport

// One backend call with its error handling. It awaits the call, sorts the outcome into data,
// network error, API error or internal error (`ResponseDetails::failureKind`), and runs the
// caller's handlers in a fixed order. It shows nothing by itself: the caller decides what the
// screen shows of a failure, and hands in the progress presenter when the blocking overlay is
// to be shown while the request runs. `send` never throws: every failure ends in the returned
// ResponseDetails and in the handlers. One object serves one `send`; handlers are registered
// before it and run on the UI thread in registration order.
template <class T>
class RequestBase {
public:
    using Call = std::function<QCoro::Task<T>()>;

    RequestBase(Call call, std::shared_ptr<RequestExceptionMapperBase> mapper)
        : m_call(std::move(call)), m_mapper(std::move(mapper)), m_state(std::make_shared<RequestSupport::ProgressState>())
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

    // Shows the blocking progress overlay through `presenter` while the request runs; the user
    // may cancel it. A null presenter shows none.
    void withProgressDialog(std::shared_ptr<ProgressPresenter> presenter)
    {
        m_state->presenter = std::move(presenter);
        m_isShowProgress = m_state->presenter != nullptr;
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
            skipped.isCancelled = true;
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

protected:
    // An HTTP error response, before it is mapped: the application's reports.
    virtual void onApiError(const HttpError &) {}

private:
    void hideProgress()
    {
        cancelOverlay(m_state);
    }

    // Closes the overlay request, if one is open.
    static void cancelOverlay(const std::shared_ptr<RequestSupport::ProgressState> &state)
    {
        if (const auto key = std::exchange(state->progressKey, std::nullopt)) {
            state->presenter->hide(*key);
            runCallbacks(state->hideCallbacks);
        }
    }

    static ErrorExecutor<AnyError> defaultExecutor(std::function<void(const AnyError &)> handler)
    {
        ErrorExecutor<AnyError> executor;
        executor.isDefault = true;
        executor.handler = std::move(handler);
        return executor;
    }

    static void cancelState(const std::shared_ptr<RequestSupport::ProgressState> &state)
    {
        cancelOverlay(state);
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
        m_state->progressKey = m_state->presenter->show(m_isCancelable, [weak] {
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
        details.errorMarks = error.extra();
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
