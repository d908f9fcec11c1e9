/*
 * Writes an alert as one warning line. Nothing is pressed here, so the request's button callback
 * is not called; an absent message reads "null".
 */
#include "support/ui/logging_alert_presenter.h"

#include "support/logger/logger_extension.h"

void LoggingAlertPresenter::showAlert(const AlertRequest &alert)
{
    logW(QStringLiteral("alert title[") + alert.title + QStringLiteral("] message[") + alert.message.value_or(QStringLiteral("null"))
         + QStringLiteral("] isError[") + (alert.isError ? QStringLiteral("true") : QStringLiteral("false"))
         + QStringLiteral("] debugMessage[") + alert.debugMessage + QLatin1Char(']'));
}
