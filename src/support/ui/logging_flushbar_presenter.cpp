/*
 * Logs a notification's color, as #rrggbb, and its text; alignment and duration are left out.
 */
#include "support/ui/logging_flushbar_presenter.h"

#include "support/logger/logger_extension.h"

void LoggingFlushbarPresenter::present(const FlushbarMessage &message)
{
    logI(QStringLiteral("flushbar color[") + message.color.name() + QStringLiteral("] text[") + message.text + QLatin1Char(']'));
}
