#include "core/dialogs/request_failure_ui.h"

#include "core/api/request.h"
#include "core/app_translates.h"
#include "core/services/service_auth.h"
#include "support/rest/request_exception.h"

std::optional<AlertRequest> RequestFailureUi::alertFor(const AnyError &error, RequestFailureKind kind)
{
    QString title;
    QString debugMessage = error.toString();
    switch (kind) {
    case RequestFailureKind::Cancelled:
        return std::nullopt;
    case RequestFailureKind::Network:
        title = AppTranslates::toString(AppTranslates::errorConnection);
        break;
    case RequestFailureKind::HttpStatus:
    case RequestFailureKind::Unauthorized:
        if (const auto *api = error.as<RequestException>()) {
            title = api->displayText();
            debugMessage = api->toString();
        } else {
            title = AppTranslates::toString(AppTranslates::errorUnknown);
        }
        break;
    case RequestFailureKind::Internal:
        title = AppTranslates::toString(AppTranslates::errorUnknown);
        break;
    }
    if (title.isEmpty()) {
        return std::nullopt;
    }
    AlertRequest alert;
    alert.title = title;
    alert.debugMessage = debugMessage;
    alert.isError = true;
    return alert;
}

bool RequestFailureUi::forgetsLoginOn401(std::optional<RequestFailureKind> kind, const QVariantMap &errorMarks, ServiceAuth &auth)
{
    if (kind != RequestFailureKind::Unauthorized || errorMarks.value(kHttpErrorLoginKept).toBool() || !auth.isContainsToken()) {
        return false;
    }
    auth.clearApp();
    return true;
}

QString RequestFailureUi::loginLostText()
{
    return AppTranslates::toString(AppTranslates::authErrorTitle);
}

AlertRequest RequestFailureUi::loginLostAlert()
{
    AlertRequest alert;
    alert.title = loginLostText();
    alert.isError = true;
    return alert;
}
