#pragma once

#include "core/models/connect/connect_data.h"
#include "core/models/connect/connect_response.h"
#include "core/models/connect/terminal_config_data.h"
#include "core/models/tasks/task_response.h"
#include "core/services/link/subscription_schedule.h"
#include "support/rest/any_error.h"
#include "support/rest/request_exception.h"
#include "support/rest/outcome.h"
#include "support/time/timer.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class ProgressPresenter;
class ServiceAppContext;
class ServiceAuth;
class ServiceConnectionHealth;
class ServiceDevice;
class ServicePayloads;
class ServiceRabbit;
class TerminalsRestClient;
class ToolsStorage;
class WrapperPackageInfo;

// How `ServiceTerminals::sendConnect` runs its request.
struct SendConnectOptions {
    // The cancelable progress overlay is shown while the request runs.
    bool withProgressDialog = false;
};

// How `ServiceTerminals::sendSubscribe` runs its request.
struct SendSubscribeOptions {
    // Re-arm the subscription timer after every outcome of the request (not when the launch
    // payload is missing and no request is made).
    bool restartTimerOnSuccess = true;
    // Who subscribes, for log lines and the health statistics: "ручной" (a screen or dialog),
    // "таймер" (the subscription check) or the reason of a full reconnect.
    QString source = QStringLiteral("ручной");
};

// The guest screen's registration at the terminal-plugin backend, kept alive.
//
// It owns the screen's own terminal id (a UUID created on the first start and stored), connects
// this screen as the component "guest-screen-app" (which returns the broker credentials and the
// terminal settings, and starts the broker listener), posts the subscribe task through which the
// POS plugin learns that this screen wants display updates, and runs the subscription check
// every 60 seconds; SubscriptionSchedule decides when it renews, when a failed check is retried
// and when the error alert (with a retry button that presses itself) is shown.
//
// What the link's rebuild must do is reported as signals (`rebuildWanted`, `fullRebuildDue`,
// `connectionForgotten`); the registry connects them to the full-reconnect manager, which in
// turn calls down into this service to connect and subscribe.
//
// A lazy singleton of the registry. Backend calls never throw: they complete with an Outcome,
// and show nothing: a failed request's outcome tells how it failed (`Outcome::requestFailure`),
// for a caller that shows it (RequestFailureUi).
//
//     auto connected = co_await terminals->sendConnect({.withProgressDialog = true});
//     auto subscribed = co_await terminals->sendSubscribe();
class ServiceTerminals : public QObject, public std::enable_shared_from_this<ServiceTerminals> {
    Q_OBJECT

public:
    static inline const QString keyTerminalId = QStringLiteral("ServiceTerminals.keyTerminalId");

    static inline const QString sourceManual = QStringLiteral("ручной");
    static inline const QString sourceTimer = QStringLiteral("таймер");
    static inline const QString sourceTimerCallbackError = QStringLiteral("исключение_колбэка_таймера");

    static constexpr std::chrono::seconds kSubscriptionCheckInterval = SubscriptionSchedule::kCheckInterval;
    static constexpr std::chrono::seconds kSubscriptionRetryInterval = SubscriptionSchedule::kRetryInterval;
    static constexpr std::chrono::seconds kErrorPopupAutoRetry{10};
    // Relative expiration of the subscribe task, in seconds.
    static constexpr qint64 kSubscribeTaskExpiration = 60;

    // What this service works with, given when the registry builds it
    // (LinkRegistrations::terminalsCollaborators).
    struct Collaborators {
        // Whether no rebuild of the link runs, waits for its debounce or waits for a retry; the
        // subscription check asks it before it asks for a rebuild of its own.
        std::function<bool()> isRebuildIdle;
        // This program's component key: the connect's component and the subscribe task's key.
        QString componentKey;
        // The PIN of the service screens when the backend's settings name none.
        QString defaultSettingsPin;
        // Where the terminal id is kept.
        std::shared_ptr<ToolsStorage> storage;
        std::shared_ptr<ServiceDevice> device;
        // The launch payload: the POS terminal that the subscribe task goes to.
        std::shared_ptr<ServicePayloads> payloads;
        std::shared_ptr<ServiceAuth> auth;
        std::shared_ptr<TerminalsRestClient> client;
        // Where the context that a subscription answer carries goes.
        std::shared_ptr<ServiceAppContext> contexts;
        std::shared_ptr<ServiceConnectionHealth> health;
        // The broker listener that a connect starts. Asked for at the time: it reads this
        // service's terminal id in turn.
        std::function<std::shared_ptr<ServiceRabbit>()> rabbit;
        // The program's version for the connect's attributes, read at each connect.
        std::function<std::shared_ptr<WrapperPackageInfo>()> packageInfo;
        // Shows the subscription error alert; asked for at the time, because the application
        // puts its own presenter in place once its window exists. Null: no alert can be shown.
        std::function<std::shared_ptr<AlertPresenter>()> alerts;
        // Where the connect's progress overlay shows when its caller asks for one; asked for at
        // the time, like `alerts`. Null: no overlay.
        std::function<std::shared_ptr<ProgressPresenter>()> progress;
    };

    explicit ServiceTerminals(Collaborators collaborators);
    ~ServiceTerminals() override;
    ServiceTerminals(const ServiceTerminals &) = delete;
    ServiceTerminals &operator=(const ServiceTerminals &) = delete;

    // Reads the terminal id from the store; creates and stores a new one when there is none.
    // Called once at start-up.
    void init();

    // The screen's own terminal id; empty before init.
    const QString &terminalId() const { return m_terminalId; }
    // The last connect response; nothing before the first connect and after clear.
    const std::optional<ConnectResponse> &connectData() const { return m_connectData; }
    // Time of the last successful subscribe (its age is measured on the monotonic clock).
    std::optional<QDateTime> subscribedAt() const { return wallOf(m_subscribedAt); }
    // Time of the first failure of the current run of failed subscription checks.
    std::optional<QDateTime> timerErrorSince() const { return wallOf(m_timerErrorSince); }
    bool isErrorPopupShown() const { return m_isErrorPopupShown; }
    // A subscription check (or its retry) is pending.
    bool isSubscriptionTimerActive() const { return m_subscriptionTimer.isActive(); }

    // Logs the response (secrets masked) and keeps it.
    void setData(std::optional<ConnectResponse> response);

    // Connects this screen at the backend, keeps the response and starts the broker listener
    // with its credentials. Completes with the response once the listener runs; with the error
    // of the request or of the listener otherwise (a response that came stays stored).
    QCoro::Task<Outcome<ConnectResponse>> sendConnect(SendConnectOptions options = {});

    // Posts the subscribe task to the plugin of the launch payload. Completes with the task
    // response for status 0 (in progress), 1 and 3 (subscribed); with nothing when there is no
    // launch payload (no request is made); with an error otherwise (FailedSubscribeError for any
    // other status). A success applies the context that comes with it.
    QCoro::Task<Outcome<std::optional<TaskResponse>>> sendSubscribe(SendSubscribeOptions options = {});

    // (Re)arms the 60-second subscription check.
    void startSubscriptionTimer();
    void updateSubscribedAt();
    // Replaces the terminal settings inside the connect response; nothing before a connect.
    void updateConfig(const TerminalConfigData &data);
    // The PIN of the service screens: the backend's, else the product's default; one that is not
    // four digits is passed over (SettingsAccess); "" when no PIN is asked.
    QString getSettingsPin() const;

    // Forgets the connection: the connect response and the pending check, and reports
    // `connectionForgotten` (pending full reconnects are dropped). The broker listener keeps
    // running.
    void clear();
    // Registry disposal: stops every timer and reports `connectionForgotten`.
    void onDispose();

    // The attributes of the connect request, in their order.
    QCoro::Task<ConnectData> buildConnectData();
    // The message of a failed task's result: the text itself, a map's "message" entry, or the
    // result's JSON text.
    static std::optional<QString> extractTaskErrorMessage(const std::optional<Json> &result);

signals:
    // The screen is connected but no consumer is open, none is being started and no rebuild is
    // under way: the link must be rebuilt (after the manager's debounce).
    void rebuildWanted(const QString &reason);
    // The subscription is too old to be renewed: a full reconnect with this source runs now.
    void fullRebuildDue(const QString &source);
    // The connection was forgotten or the service disposed: a pending full reconnect has
    // nothing left to rebuild.
    void connectionForgotten();

private:
    QCoro::Task<> onSubscriptionTimerFire();
    // Asks for a rebuild when the screen is connected but no consumer is open, none is being
    // started and no rebuild is under way.
    void ensureListening();
    QCoro::Task<> handleSubscriptionTimerError(AnyError error);
    QCoro::Task<> showSubscriptionErrorPopup(AnyError error);
    void armSubscriptionCheck(Clock::Duration delay);
    // Logs once that the session time-out of the terminal settings is out of range.
    void noteSessionTimeout();
    static std::optional<QDateTime> wallOf(const std::optional<Clock::Stamp> &stamp)
    {
        return stamp ? std::optional<QDateTime>(stamp->wall) : std::nullopt;
    }
    // A 401 that outlived the token renewal: the login data (never the payload) are dropped.
    void dropLoginAfter401(const std::optional<RequestException> &error, const QString &operation);
    void completeSubscribeSuccess(const TaskResponse &response, bool restartTimer, const QString &source,
                                  quint64 queueContextsAtRequest);
    AnyError failedSubscribeErrorForResponse(const TaskResponse &response, const QString &source);

    Collaborators m_collaborators;
    QString m_terminalId;
    std::optional<ConnectResponse> m_connectData;
    Timer m_subscriptionTimer;
    std::optional<Clock::Stamp> m_subscribedAt;
    std::optional<Clock::Stamp> m_timerErrorSince;
    // The out-of-range session time-out last logged.
    std::optional<qint64> m_loggedSessionTimeout;
    bool m_isErrorPopupShown = false;
    bool m_isDisposed = false;
};
