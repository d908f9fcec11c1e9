/*
 * Completes at once with NotShown; the request is neither shown nor logged.
 */
#include "support/ui/alert_presenter.h"

QCoro::Task<AlertClosing> AlertPresenter::showAlertAndWait(AlertRequest)
{
    co_return AlertClosing::NotShown;
}
