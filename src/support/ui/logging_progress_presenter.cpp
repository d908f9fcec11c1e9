/*
 * Logs shows and hides without tracking which keys are open; the cancel callback is dropped.
 */
#include "support/ui/logging_progress_presenter.h"

#include "support/logger/logger_extension.h"

QString LoggingProgressPresenter::show(bool isCancelable, std::function<void()>)
{
    // Incremented first: keys run progress-1, progress-2 and differ within one presenter.
    const QString key = QStringLiteral("progress-%1").arg(++m_next);
    logD(QStringLiteral("progress key[") + key + QStringLiteral("] isCancelable[")
         + (isCancelable ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(']'));
    return key;
}

void LoggingProgressPresenter::hide(const QString &key)
{
    logD(QStringLiteral("progress hidden key[") + key + QLatin1Char(']'));
}
