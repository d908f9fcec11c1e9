/*
 * Tells which terminal and restaurant the screen is bound to and offers to undo that binding.
 * show() builds the alert from the stored payload and hands its button to onButtonTap(), which
 * runs detached and so does not depend on the show() coroutine. That flow asks again, clears the
 * stored binding and ends at the connect dialog. Both messages are filled by replacing
 * placeholders from left to right.
 */
#include "views/service/dialog_status.h"

#include "core/app_translates.h"
#include "core/dialogs/widget_alert.h"
#include "core/services/service_app_context.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"
#include "views/service/dialog_connect_state.h"
#include "support/async/run_detached.h"
#include "views/view_services.h"
#include "support/logger/logger_extension.h"
#include "support/tools/tools_navigator.h"

namespace {

// Replaces the first "%s" of `text` with `value`.
QString fillNext(QString text, const QString &value)
{
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    // A text without a placeholder is returned unchanged, so a translation may leave one out.
    if (at >= 0) {
        text.replace(at, 2, value);
    }
    return text;
}

} // namespace

QString DialogStatus::messageFor(const std::optional<RootPayload> &payload)
{
    const QString terminalId = payload ? payload->payload.terminalInfo.terminal.id : QString();
    const QString restaurant = payload ? payload->payload.terminalInfo.restaurant.name : QString();
    QString text = AppTranslates::toString(AppTranslates::connectSuccessMessage);
    // The order of the two calls matters: the id takes the first placeholder and the restaurant
    // the one that is then first.
    text = fillNext(text, terminalId);
    text = fillNext(text, restaurant);
    // An empty value at either end of the text would leave a stray space there.
    return text.trimmed();
}

QString DialogStatus::disconnectMessageFor(const std::optional<RootPayload> &payload)
{
    const QString restaurant = payload ? payload->payload.terminalInfo.restaurant.name : QString();
    return fillNext(AppTranslates::toString(AppTranslates::disconnectMessage), restaurant).trimmed();
}

QCoro::Task<> DialogStatus::show(ViewServices services)
{
    AlertRequest alert;
    alert.title = AppTranslates::toString(AppTranslates::connectSuccessTitle);
    alert.message = messageFor(services.payloads()->payload());
    alert.buttonText = AppTranslates::toString(AppTranslates::connectSuccessAction);
    // The alert closes the status dialog before it runs the button's action.
    alert.onButtonTap = [services] { runDetached(onButtonTap(services), QStringLiteral("DialogStatus.onButtonTap")); };
    auto shown = WidgetAlert::show(services.dialogs(), std::move(alert), QString::fromLatin1(routeName));
    co_await shown;
}

QCoro::Task<> DialogStatus::onButtonTap(ViewServices services)
{
    auto navigator = services.navigator();
    if (!navigator->hasContext()) {
        co_return;
    }
    AlertRequest confirmation;
    confirmation.title = AppTranslates::toString(AppTranslates::disconnectTitle);
    confirmation.message = disconnectMessageFor(services.payloads()->payload());
    confirmation.buttonText = AppTranslates::toString(AppTranslates::disconnectAccept);
    // The value the outcome carries for the accepting button; any other value ends the flow below
    // with the binding untouched.
    confirmation.onButtonTapResult = QStringLiteral("true");
    confirmation.secondaryButtonText = AppTranslates::toString(AppTranslates::buttonCancel);
    auto asking = WidgetAlert::show(services.dialogs(), std::move(confirmation));
    const AlertOutcome outcome = co_await asking;
    // The context is checked again because it may have gone while the question was open.
    if (outcome.value != QStringLiteral("true") || !navigator->hasContext()) {
        co_return;
    }
    logI(QStringLiteral("Терминал отвязан"));
    // The binding is forgotten before the back stack is cleared and the connect dialog opens, so
    // that dialog starts with the old payload already gone.
    services.payloads()->clear();
    services.terminals()->clear();
    services.context()->clear();
    navigator->clearBackStack();
    // Detached, so this flow completes without waiting for a new connection.
    runDetached(DialogConnectState::show(services, false), QStringLiteral("DialogConnectState.show"));
}
