#include "core/dialogs/widget_alert.h"

#include "core/app_translates.h"
#include "core/dialogs/widget_general_dialog.h"
#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/models/quorel_events.h"
#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "support/logger/logger_extension.h"
#include "support/tools/tools_navigator.h"

#include <chrono>

namespace {

const QString kNull = QStringLiteral("null");

} // namespace

QUrl WidgetAlert::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/widgets/WidgetAlert.qml"));
}

WidgetAlert::WidgetAlert(AlertRequest request, QObject *parent) : QObject(parent), m_request(std::move(request))
{
    logE(QStringLiteral("WidgetAlert: Создано окно ошибки. title[%1] message[%2] debugMessage[%3]")
             .arg(m_request.title.isEmpty() ? kNull : m_request.title, m_request.message.value_or(kNull),
                  m_request.debugMessage));
    if (m_request.autoTapButtonAfter) {
        m_remainingSeconds = int(std::chrono::duration_cast<std::chrono::seconds>(*m_request.autoTapButtonAfter).count());
    }
}

WidgetAlert::~WidgetAlert() = default;

QCoro::Task<AlertOutcome> WidgetAlert::show(DialogCollaborators dialogs, AlertRequest request)
{
    return show(std::move(dialogs), std::move(request), QString::fromLatin1(routeName));
}

QCoro::Task<AlertOutcome> WidgetAlert::show(DialogCollaborators dialogs, AlertRequest request, QString route)
{
    const bool isCancelable = request.isCancelable;
    auto *alert = new WidgetAlert(std::move(request));
    alert->m_navigator = dialogs.navigator;
    alert->m_events = dialogs.events;
    alert->m_context = dialogs.context;
    QPointer<WidgetAlert> guard(alert);
    const std::shared_ptr<AlertClosing> closing = alert->m_closing;
    // The dialog is pushed before show() first suspends: the alert's view is up right after.
    auto closed = WidgetGeneralDialog::show(dialogs.navigator, viewSource(), alert, route, isCancelable);
    if (!guard || !guard->route()) {
        co_return AlertOutcome{};
    }
    guard->onShown();
    const QVariant result = co_await closed;
    AlertOutcome outcome{*closing, std::nullopt};
    // A tap beside the alert closes it with true, which is no result of its button.
    if (result.isValid() && result.typeId() == QMetaType::QString) {
        outcome.value = result.toString();
    }
    co_return outcome;
}

AlertRequest WidgetAlert::errorRetry(const QString &detail, std::function<void()> retry)
{
    AlertRequest request;
    request.title = AppTranslates::toString(AppTranslates::errorUnknown);
    request.buttonText = AppTranslates::toString(AppTranslates::alertRepeat);
    request.isError = true;
    request.debugMessage = detail;
    request.onButtonTap = std::move(retry);
    request.autoTapButtonAfter = std::chrono::seconds(10);
    return request;
}

QString WidgetAlert::titleText() const
{
    return UpperCaseExtension::toUpperCaseIfDefault(m_request.title);
}

QString WidgetAlert::errorText() const
{
    return AppTranslates::toString(AppTranslates::alertError);
}

QString WidgetAlert::buttonText() const
{
    return m_request.buttonText.isEmpty() ? AppTranslates::toString(AppTranslates::alertAccept) : m_request.buttonText;
}

QString WidgetAlert::countdownText() const
{
    const int remaining = std::max(0, m_remainingSeconds);
    return QStringLiteral("%1:%2").arg(remaining / 60).arg(remaining % 60, 2, 10, QLatin1Char('0'));
}

void WidgetAlert::pressEnter()
{
    if (m_request.enterPresses) {
        pressPrimary();
    }
}

void WidgetAlert::pressPrimary()
{
    if (m_closed) {
        return;
    }
    m_countdown.cancel();
    *m_closing = AlertClosing::ButtonPressed;
    // The callback may outlive the alert: the view model goes with its route.
    auto onButtonTap = m_request.onButtonTap;
    close(m_request.onButtonTapResult);
    if (onButtonTap) {
        onButtonTap();
    }
}

void WidgetAlert::pressSecondary()
{
    if (!m_closed) {
        m_countdown.cancel();
        close(std::nullopt);
    }
}

void WidgetAlert::onShown()
{
    // Closed from outside (a tap beside it, the navigator cleared): the alert is done.
    connect(route(), &NavigatorRoute::removed, this, [this] {
        m_closed = true;
        m_countdown.cancel();
        m_designUpdate.reset();
        m_contextChanged.reset();
    });
    const std::shared_ptr<ToolsEventBus> events = m_events.lock();
    if (events) {
        m_designUpdate = EventSubscription(
            events->subscribe<EventDesignUpdate>([this](const EventDesignUpdate &) { emit changed(); }));
        if (m_request.autoTapButtonAfter || m_request.closesOnContext) {
            m_contextChanged = EventSubscription(events->subscribe<EventAppContextChanged>([this](const EventAppContextChanged &) {
                const std::shared_ptr<ServiceAppContext> context = m_context.lock();
                if (context && context->appContext()) {
                    m_countdown.cancel();
                    close(std::nullopt);
                }
            }));
        }
    }
    if (m_request.autoTapButtonAfter) {
        m_countdown.startPeriodic(std::chrono::seconds(1), [this] { tick(); });
        emit changed();
    }
}

void WidgetAlert::tick()
{
    if (!route()) {
        m_countdown.cancel();
        return;
    }
    if (m_remainingSeconds <= 1) {
        m_countdown.cancel();
        pressPrimary();
        return;
    }
    --m_remainingSeconds;
    emit changed();
}

void WidgetAlert::close(const std::optional<QString> &result)
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_designUpdate.reset();
    m_contextChanged.reset();
    emit changed();
    NavigatorRoute *own = route();
    // A route exists only where the navigator showed the alert.
    const std::shared_ptr<ToolsNavigator> navigator = m_navigator.lock();
    if (own && navigator) {
        navigator->close(own, result ? QVariant(*result) : QVariant());
    }
}

NavigatorRoute *WidgetAlert::route() const
{
    return qobject_cast<NavigatorRoute *>(parent());
}
