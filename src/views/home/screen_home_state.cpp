#include "views/home/screen_home_state.h"

#include "core/app.h"
#include "core/dialogs/widget_alert.h"
#include "quorel/models/quorel_events.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "core/services/service_link_bring_up.h"
#include "support/ui/service_display_scale.h"
#include "core/services/service_log_sender.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"
#include "views/service/dialog_connect_state.h"
#include "views/singletons/widget_styles.h"
#include "views/view_design.h"
#include "configs/config.h"
#include "support/async/run_detached.h"
#include "views/view_services.h"
#include "support/logger/log_values.h"
#include "support/utils/process_start.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reporter.h"
#include "support/reporting/error_reports.h"
#include "support/rest/any_error.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/alert_presenter.h"

using namespace view_design;

ScreenHomeState::ScreenHomeState(QObject *parent) : QmlViewModel(parent) {}

ScreenHomeState::ScreenHomeState(const ViewServices &services, QObject *parent) : ScreenHomeState(parent)
{
    attach(services);
}

void ScreenHomeState::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_services = services;
    m_scale = services.scale();
    m_contextService = services.context();
    // Remote log shipping starts with the home screen (a second start does nothing), and the
    // stored debug switch goes off.
    services.startLogShipping();
    auto debug = services.debug();
    debug->setDebugEnabled(false);
    // Once the first frame is out, the log file output follows the stored switch.
    QMetaObject::invokeMethod(
        this, [debug] { runDetached(debug->applySavedLogsInFile(), QStringLiteral("ServiceQuorelDebug.applySavedLogsInFile")); },
        Qt::QueuedConnection);
    // One refresh per change: the design service signals every rebuild (a debug switch of the
    // preset or theme included), so the bus's EventDesignUpdate is not listened to as well.
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &ScreenHomeState::refresh);
    connect(m_scale.get(), &ServiceDisplayScale::scaleChanged, this, &ScreenHomeState::refresh);
    connect(designService(), &ServiceQuorelDesign::designChanged, this, &ScreenHomeState::refresh);
    refresh();
}

ScreenHomeState::~ScreenHomeState()
{
    m_serviceButtonsTimer.cancel();
}

bool ScreenHomeState::isWideScreen() const
{
    return m_scale->isWideScreen();
}

QString ScreenHomeState::brandSlug() const
{
    return m_services.config()->brandSlug();
}

QColor ScreenHomeState::pageColor() const
{
    return WidgetStyles::pageColor(design());
}

QColor ScreenHomeState::leftPanelColor() const
{
    return design().color(DesignColor::basic_1);
}

void ScreenHomeState::refresh()
{
    const auto &contextService = m_contextService;
    const std::optional<AppContext> context = contextService ? contextService->appContext() : std::nullopt;
    const bool idle = context && !context->orderOpened.value_or(false) && !contextService->getGreetingPromoImages().isEmpty();

    if (idle) {
        m_mode = Mode::Idle;
        m_showPayment = false;
        m_showClient = false;
        m_showPromoBar = false;
    } else {
        auto scale = m_scale;
        const QSizeF design = scale->isWideScreen() ? ServiceDisplayScale::wideDesignSize() : ServiceDisplayScale::squareDesignSize();
        logI(QStringLiteral("ScreenParams isWideScreen[%1] width[%2] height[%3]")
                 .arg(LogValues::flag(scale->isWideScreen()), QString::number(design.width() * scale->widthFactor()),
                      QString::number(design.height() * scale->heightFactor())));
        const std::optional<Order> &order = context ? context->order : std::nullopt;
        m_mode = Mode::Panels;
        m_showPayment = context && (context->isPaymentScreen() || (order && order->isPayed()));
        m_showClient = order && order->client.has_value();
        m_showPromoBar = contextService && (!contextService->getPromotions().isEmpty()
                                            || (order && !order->loyalty.recommendations.isEmpty()));
    }
    emit changed();
}

void ScreenHomeState::firstFrameShown()
{
    if (m_checkStarted) {
        return;
    }
    m_checkStarted = true;
    if (const auto elapsed = sinceProcessStart()) {
        logI(QStringLiteral("First frame shown %1 ms after the process started").arg(elapsed->count()));
    }
    runDetached(checkConfig(), QStringLiteral("ScreenHomeState.checkConfig"));
}

void ScreenHomeState::onDoubleTap()
{
    // Taps on a dialog or page over the home screen (two quick ones on its digit pad) reach the
    // home screen's handler too: they are none of its double taps.
    if (m_services.navigator()->canPop()) {
        return;
    }
    setServiceButtons(!m_serviceButtons);
    m_serviceButtonsTimer.cancel();
    if (m_serviceButtons) {
        m_serviceButtonsTimer.startOnce(serviceButtonsTime, [this] { setServiceButtons(false); });
    }
}

void ScreenHomeState::setServiceButtons(bool value)
{
    if (value != m_serviceButtons) {
        m_serviceButtons = value;
        emit serviceButtonsChanged();
    }
}

Json ScreenHomeState::onDebugTap() const
{
    Json payload = Json::object();
    auto terminals = m_services.terminals();
    payload["terminalId"] = Json(terminals->terminalId().toStdString());
    const bool hasConfig = terminals->connectData() && terminals->connectData()->config.data;
    // The settings PIN is a secret: masked like every logged record.
    payload["config"] = hasConfig ? JsonMask::masked(terminals->connectData()->config.data->toJson()) : Json(nullptr);
    const auto &context = m_contextService->appContext();
    payload["context"] = context ? context->toJson() : Json(nullptr);
    payload["startPayloadData"] = App::startPayloadData ? App::startPayloadData->toJson() : Json(nullptr);
    return payload;
}

std::optional<DebugPayload> ScreenHomeState::debugPayload() const
{
    DebugPayload payload(QStringLiteral("ScreenHome"));
    const Json data = onDebugTap();
    for (auto it = data.begin(); it != data.end(); ++it) {
        payload.put(QString::fromStdString(it.key()), it.value());
    }
    return payload;
}

QCoro::Task<> ScreenHomeState::checkConfig()
{
    QPointer<ScreenHomeState> self(this);
    // The services outlive the page, which may be gone after the wait.
    const ViewServices services = m_services;
    auto bringUp = services.linkBringUp();
    auto running = bringUp->run([self] { return !self.isNull(); });
    const LinkBringUpResult result = co_await running;
    // The page may be gone by now: only `self` is used from here on.
    switch (result.stage) {
    case LinkBringUpResult::Stage::NoPayload:
        // Without a payload the screen waits for the staff to bind it by code; the dialog
        // cannot be dismissed.
        logI(QStringLiteral("Нет сохраненного payload: диалог подключения по коду"));
        if (self) {
            runDetached(DialogConnectState::show(services, false), QStringLiteral("DialogConnectState.show"));
        }
        break;
    case LinkBringUpResult::Stage::TokenFailed:
        runDetached(showCheckConfigError(services, self, QStringLiteral("Failed get new token"), *result.error), QStringLiteral("ScreenHomeState.showCheckConfigError"));
        break;
    case LinkBringUpResult::Stage::ConnectFailed:
        runDetached(showCheckConfigError(services, self, QStringLiteral("Failed connect to terminals"), *result.error), QStringLiteral("ScreenHomeState.showCheckConfigError"));
        break;
    case LinkBringUpResult::Stage::SubscribeFailed:
        // The subscription check of the terminal service retries; nothing is shown.
        logE(QStringLiteral("Failed subscribe to updates, повтор через таймер подписки"), result.error->toString());
        report(*result.error);
        break;
    case LinkBringUpResult::Stage::Abandoned:
    case LinkBringUpResult::Stage::Done:
        break;
    }
}

void ScreenHomeState::report(const AnyError &error)
{
    // With the stack of the place that reports it.
    ErrorReports::captureError(error.typeName(), error.toString());
}

QCoro::Task<> ScreenHomeState::showCheckConfigError(ViewServices services, QPointer<ScreenHomeState> page,
                                                    QString logText, AnyError error)
{
    logE(logText, error.toString());
    report(error);
    if (!page) {
        co_return;
    }
    // Not dismissed by a tap beside it; it presses its retry by itself after 10 seconds, and
    // goes away without retrying when a display context arrives.
    AlertRequest alert = WidgetAlert::errorRetry(error.toString(), {});
    alert.isCancelable = false;
    auto alerts = services.alerts();
    auto shown = alerts->showAlertAndWait(std::move(alert));
    const AlertClosing closing = co_await shown;
    if (closing == AlertClosing::ButtonPressed && page) {
        runDetached(page->checkConfig(), QStringLiteral("ScreenHomeState.checkConfig"));
    }
}
