#pragma once

#include "core/dialogs/dialog_collaborators.h"
#include "support/events/tools_event_bus.h"
#include "support/time/timer.h"
#include "support/ui/alert_presenter.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class NavigatorRoute;

// How a shown alert ended, and the value it closed with (its primary button's result).
struct AlertOutcome {
    AlertClosing closing = AlertClosing::NotShown;
    std::optional<QString> value;
};

// A modal alert: title, optional message, a primary button and optionally a secondary one, an
// error label, and a countdown after which the primary button presses itself. The object is
// the view model of the alert's view and lives as long as its dialog route.
//
// While a countdown runs the alert also closes itself, without a value, as soon as a display
// context is held: a retry alert of the link goes away when data arrives by other means.
class WidgetAlert : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage CONSTANT)
    Q_PROPERTY(QString messageText READ messageText CONSTANT)
    Q_PROPERTY(bool isError READ isError CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool hasSecondaryButton READ hasSecondaryButton CONSTANT)
    Q_PROPERTY(QString secondaryButtonText READ secondaryButtonText CONSTANT)
    Q_PROPERTY(bool countdownRunning READ isCountdownRunning NOTIFY changed)
    // The remaining time as minutes, ":" and two-digit seconds ("0:10").
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)

public:
    // The alert's view inside the dialog frame.
    static QUrl viewSource();
    static constexpr auto routeName = "alert";

    explicit WidgetAlert(AlertRequest request, QObject *parent = nullptr);
    ~WidgetAlert() override;

    // Opens the alert as the dialog route "alert" (a tap beside it closes it when the request is
    // cancelable) and completes when it closes: ButtonPressed with the primary button's result,
    // Dismissed with no value (a tap beside it, the secondary button, an arriving context), or
    // NotShown when the navigator has no view yet.
    static QCoro::Task<AlertOutcome> show(DialogCollaborators dialogs, AlertRequest request);
    // The same under another route name (a service dialog built as an alert).
    static QCoro::Task<AlertOutcome> show(DialogCollaborators dialogs, AlertRequest request, QString route);

    // An error alert whose button retries: title "something went wrong", button "repeat",
    // `detail` as its logged detail, and the button pressing itself after 10 seconds.
    static AlertRequest errorRetry(const QString &detail, std::function<void()> retry);

    QString titleText() const;
    bool hasMessage() const { return m_request.message.has_value(); }
    QString messageText() const { return m_request.message.value_or(QString()); }
    bool isError() const { return m_request.isError; }
    QString errorText() const;
    QString buttonText() const;
    bool hasSecondaryButton() const { return m_request.secondaryButtonText.has_value(); }
    QString secondaryButtonText() const { return m_request.secondaryButtonText.value_or(QString()); }
    bool isCountdownRunning() const { return m_countdown.isActive(); }
    QString countdownText() const;
    int remainingSeconds() const { return m_remainingSeconds; }

    const AlertRequest &request() const { return m_request; }

    // Stops the countdown, closes the alert with the primary button's result, then calls the
    // button's callback. A second press (by hand or by the countdown) does nothing.
    Q_INVOKABLE void pressPrimary();
    // Enter on a keyboard: the primary button where the alert asks for it (`enterPresses`).
    Q_INVOKABLE void pressEnter();
    // Closes the alert with no value.
    Q_INVOKABLE void pressSecondary();

signals:
    void changed();

private:
    // The alert's view is up: follow the design and, with a countdown, the display context.
    void onShown();
    void tick();
    void close(const std::optional<QString> &result);
    NavigatorRoute *route() const;

    AlertRequest m_request;
    int m_remainingSeconds = 0;
    bool m_closed = false;
    // Shared with show(), which reads it after the alert is gone.
    std::shared_ptr<AlertClosing> m_closing = std::make_shared<AlertClosing>(AlertClosing::Dismissed);
    Timer m_countdown;
    // Given by show() (an alert made otherwise, a view model under test, is never shown); held
    // weakly, as the navigator owns the alert's route.
    std::weak_ptr<ToolsNavigator> m_navigator;
    std::weak_ptr<ToolsEventBus> m_events;
    std::weak_ptr<ServiceAppContext> m_context;
    EventSubscription m_designUpdate;
    EventSubscription m_contextChanged;
};
