/*
 * Turns a typed code into a bound screen. submit() starts handleCode(), which gets a token if
 * there is none, fetches the payload and hands it to onResponsePayload(); that asks for
 * confirmation, stores the payload, closes the route and goes on in connectAfterConfirmation().
 * The dialog object may be destroyed during a wait, so these coroutines hold a QPointer to it and
 * their own copy of the services. m_isLoading locks this dialog's input, while the static
 * s_isHandlingCode bars a second code from another dialog; a path that ends without binding has to
 * clear both.
 */
#include "views/service/dialog_connect_state.h"

#include "core/api/payloads_rest_client.h"
#include "core/api/request.h"
#include "core/app_translates.h"
#include "core/dialogs/request_failure_ui.h"
#include "core/dialogs/widget_alert.h"
#include "core/dialogs/widget_general_dialog.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_auth.h"
#include "core/services/service_payloads.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "views/service/dialog_settings_pin_state.h"
#include "views/service/dialog_status.h"
#include "support/async/attempt.h"
#include "support/async/run_detached.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"
#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/alert_presenter.h"
#include "support/ui/progress_presenter.h"
#include "support/ui/service_display_scale.h"

#include <QPointer>

namespace {

// The reconnect source of a manual connect that failed after the confirmation.
const QString reasonManualConnectFailed = QStringLiteral("manual_connect_error");

void reportFailure(const QString &logText, const AnyError &error)
{
    logE(logText, error.toString());
    ErrorReports::captureError(error.typeName(), error.toString());
}

// Fills only the first "%s": "Bind to %s?" with "Cafe" gives "Bind to Cafe?". A text without the
// mark comes back merely trimmed, and trimming also drops the blank that an empty value leaves at
// the end.
QString withFirst(QString text, const QString &value)
{
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0) {
        text.replace(at, 2, value);
    }
    return text.trimmed();
}

// Starts the subscription after a manual connect without waiting for it; a failed request shows
// its error alert, and every failure is logged and reported, as the subscription check retries.
QCoro::Task<> subscribeAfterManualConnect(std::shared_ptr<ServiceTerminals> terminals,
                                          std::shared_ptr<AlertPresenter> alerts)
{
    auto subscribing = terminals->sendSubscribe();
    const auto outcome = co_await subscribing;
    if (!outcome.isSuccess()) {
        // Some failures may have no alert; they are still reported below.
        if (auto alert = RequestFailureUi::alertFor(outcome)) {
            alerts->showAlert(*alert);
        }
        reportFailure(QStringLiteral("Failed subscribe after manual connect"), outcome.error());
    }
}

// Connects with the stored payload, then subscribes and shows the status dialog; a failure is
// reported and shown, and the payload stays stored for the next start.
QCoro::Task<> connectAfterConfirmation(ViewServices services)
{
    // A listener of an earlier binding (left running by an unbind) is stopped by the connect
    // itself, before the backend declares the queue again.
    auto terminals = services.terminals();
    // Its failure is shown below, once.
    auto connecting = terminals->sendConnect({.withProgressDialog = true});
    const auto connected = co_await connecting;
    auto navigator = services.navigator();
    if (!connected.isSuccess()) {
        reportFailure(QStringLiteral("Failed manual connect"), connected.error());
        // The code was right and the payload is stored: the link is brought up by the reconnect
        // manager, retried with its back-off, as after any loss.
        services.reconnect()->requestFullReconnect(reasonManualConnectFailed);
        // Without a context there is nothing to show the alert on. The reconnect was requested
        // before this check, so it does not depend on it.
        if (navigator->hasContext()) {
            AlertRequest alert;
            alert.title = AppTranslates::toString(AppTranslates::connectConfirmTitle);
            alert.message = AppTranslates::toString(AppTranslates::errorConnection);
            alert.debugMessage = connected.error().toString();
            alert.isError = true;
            // The reconnect manager brings the link up: the alert goes with the first context.
            alert.closesOnContext = true;
            // Detached, because onResponsePayload() awaits this coroutine and clears
            // s_isHandlingCode only afterwards: waiting here for the alert to be closed would
            // block the next code until then.
            runDetached(WidgetAlert::show(services.dialogs(), std::move(alert)), QStringLiteral("DialogConnectState.connectFailedAlert"));
        }
        co_return;
    }
    // The status dialog opens without waiting for the subscription's answer.
    runDetached(subscribeAfterManualConnect(terminals, services.alerts()), QStringLiteral("DialogConnectState.subscribe"));
    if (navigator->hasContext()) {
        runDetached(DialogStatus::show(services), QStringLiteral("DialogStatus.show"));
    }
}

} // namespace

QUrl DialogConnectState::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/service/DialogConnect.qml"));
}

QCoro::Task<> DialogConnectState::show(ViewServices services, bool isCancelable)
{
    auto *state = new DialogConnectState(services);
    QPointer<DialogConnectState> guard(state);
    auto closed = WidgetGeneralDialog::show(services.navigator(), viewSource(), state, QString::fromLatin1(routeName), isCancelable);
    co_await closed;
    // The object may have gone with its route by now. If it is still there, the mark makes a
    // running handleCode() drop a payload that arrives later.
    if (guard) {
        guard->markClosed();
    }
}

// The text and state properties share the one changed signal, so a change of design, text styles
// or scale makes QML read them all again. With `this` as the receiver, Qt drops the connections
// when the dialog is destroyed, though the services live on.
DialogConnectState::DialogConnectState(const ViewServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
    auto design = services.design();
    connect(design.get(), &ServiceQuorelDesign::designChanged, this, &DialogConnectState::changed);
    connect(design.get(), &ServiceQuorelDesign::textStylesChanged, this, &DialogConnectState::changed);
    connect(services.scale().get(), &ServiceDisplayScale::scaleChanged, this, &DialogConnectState::changed);
}

DialogConnectState::~DialogConnectState() = default;

QString DialogConnectState::titleText() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::dialogConnectTitle);
}

QString DialogConnectState::messageText() const
{
    return AppTranslates::toString(AppTranslates::dialogConnectMessage);
}

QString DialogConnectState::fieldHint() const
{
    return AppTranslates::toString(AppTranslates::dialogConnectFieldHint);
}

QString DialogConnectState::buttonText() const
{
    return AppTranslates::toString(AppTranslates::dialogConnectButton);
}

QString DialogConnectState::errorText() const
{
    return m_hasError ? AppTranslates::toString(AppTranslates::dialogConnectErrorCode) : QString();
}

QStringList DialogConnectState::padKeys()
{
    return DialogSettingsPinState::padKeys();
}

void DialogConnectState::pressPadKey(const QString &key)
{
    // Both kinds of key go through edit(), so the loading lock and the clearing of the error hold
    // for the pad too: "12" and "3" give "123", and delete gives "12" again. The pad's blank key
    // has size 0 and falls through both tests.
    if (key == QString::fromUtf8(DialogSettingsPinState::deleteKey)) {
        if (!m_code.isEmpty()) {
            edit(m_code.chopped(1));
        }
        return;
    }
    if (key.size() == 1 && key.at(0).isDigit()) {
        edit(m_code + key);
    }
}

void DialogConnectState::edit(const QString &text)
{
    // The field keeps showing the code that was sent until its handling ends.
    if (m_isLoading) {
        return;
    }
    m_code = text;
    m_hasError = false;
    emit changed();
}

void DialogConnectState::submit()
{
    if (m_isLoading || s_isHandlingCode || m_code.isEmpty()) {
        return;
    }
    runDetached(handleCode(m_code), QStringLiteral("DialogConnectState.handleCode"));
}

void DialogConnectState::release()
{
    // After acceptance the connect still runs, and onResponsePayload() clears the shared flag when
    // it ends; clearing it here would let a second code in meanwhile.
    if (m_isCompleted) {
        return;
    }
    s_isHandlingCode = false;
    m_isLoading = false;
    if (m_isShown) {
        emit changed();
        emit focusRequested();
    }
}

QCoro::Task<> DialogConnectState::handleCode(QString code)
{
    // Checked again because this method can be called without submit(). No wait lies between this
    // check and the setting of the flags, so a second call on the same thread cannot slip in
    // between.
    if (m_isLoading || s_isHandlingCode || code.isEmpty()) {
        co_return;
    }
    QPointer<DialogConnectState> self(this);
    // The services outlive the dialog, whose object may be gone after a wait.
    const ViewServices services = m_services;
    m_isLoading = true;
    s_isHandlingCode = true;
    m_isCompleted = false;
    emit changed();
    // The object goes with its route: after a wait only the process-wide flag may be left.
    auto releaseAfterWait = [&self] {
        if (self) {
            self->release();
        } else {
            // The flag is static and outlives the object; left set, it would turn away every later
            // code until the program restarts.
            s_isHandlingCode = false;
        }
    };

    auto auth = services.auth();
    if (!auth->isContainsToken()) {
        auto granting = auth->getNewToken();
        const auto granted = co_await granting;
        if (!granted.isSuccess()) {
            reportFailure(QStringLiteral("Failed get new token"), granted.error());
            releaseAfterWait();
            co_return;
        }
        // The dialog was closed while the token was fetched, so the code is not exchanged.
        if (!self || !self->m_isShown) {
            releaseAfterWait();
            co_return;
        }
    }

    auto client = services.payloadsClient();
    // The lambda owns copies of the client and the code, so the request does not depend on the
    // dialog's life.
    auto request = std::make_shared<Request<RootPayload>>([client, code] { return client->getPayload(code); });
    request->withProgressDialog(services.progress());
    std::optional<RootPayload> payload;
    const Outcome<ResponseDetails<RootPayload>> sent = co_await attempt(request->send());
    // attempt() hands the exception over as a value, so the locks are released before it is thrown
    // on.
    if (!sent.isSuccess()) {
        releaseAfterWait();
        std::rethrow_exception(sent.error().exception());
    }
    const ResponseDetails<RootPayload> &details = sent.value();
    // Only a success that carries data fills `payload`. A 404 marks the field for retyping, and
    // other failures go to an alert, which appears even if the dialog has closed meanwhile.
    if (!details.isError && details.data) {
        payload = *details.data;
    } else if (details.errorApi && details.errorApi->response().statusCode == 404) {
        // The code is unknown or expired.
        if (self && self->m_isShown) {
            self->m_hasError = true;
            emit self->changed();
        }
    } else if (auto alert = RequestFailureUi::alertFor(details)) {
        services.alerts()->showAlert(*alert);
    }
    if (!self || !self->m_isShown || !payload) {
        releaseAfterWait();
        co_return;
    }

    const std::optional<AnyError> unexpected = co_await attempt(self->onResponsePayload(std::move(*payload)));
    if (self && self->m_isCompleted) {
        // The dialog is gone; the connect goes on outside it.
        co_return;
    }
    // Reached after a refusal, or when the object went with its route. In the second case only the
    // shared flag is cleared, which onResponsePayload() has already done unless it threw.
    releaseAfterWait();
    if (unexpected) {
        std::rethrow_exception(unexpected->exception());
    }
}

QCoro::Task<> DialogConnectState::onResponsePayload(RootPayload payload)
{
    QPointer<DialogConnectState> self(this);
    const ViewServices services = m_services;
    AlertRequest confirmation;
    confirmation.title = AppTranslates::toString(AppTranslates::connectConfirmTitle);
    confirmation.message = withFirst(AppTranslates::toString(AppTranslates::connectConfirmMessage),
                                     payload.payload.terminalInfo.restaurant.name);
    confirmation.buttonText = AppTranslates::toString(AppTranslates::connectConfirmAccept);
    // This value is compared below; any other outcome stores nothing and leaves the dialog open
    // for another code.
    confirmation.onButtonTapResult = QStringLiteral("true");
    confirmation.secondaryButtonText = AppTranslates::toString(AppTranslates::buttonCancel);
    confirmation.enterPresses = true;
    auto asking = WidgetAlert::show(services.dialogs(), std::move(confirmation));
    const AlertOutcome outcome = co_await asking;

    if (self && self->m_isShown && outcome.value == QStringLiteral("true")) {
        // Stored before the connect, which works from the stored payload.
        services.payloads()->setData(payload);
        // Must be set before the route is closed, since closing may destroy the object.
        self->m_isCompleted = true;
        auto navigator = services.navigator();
        for (NavigatorRoute *route : navigator->routesNamed(QString::fromLatin1(routeName))) {
            // Routes are matched by their view model, as another dialog may be open under the same
            // name.
            if (route->viewModel() == self.data()) {
                navigator->close(route);
            }
        }
        // Takes the local services, as the object may be gone. It is awaited so that the shared
        // flag stays set until the connect has ended.
        co_await connectAfterConfirmation(services);
    }
    s_isHandlingCode = false;
}
