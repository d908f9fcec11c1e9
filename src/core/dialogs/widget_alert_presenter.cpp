#include "core/dialogs/widget_alert_presenter.h"

#include "core/dialogs/widget_alert.h"
#include "support/async/run_detached.h"

namespace {

// Runs the alert to its end without anyone waiting for it.
QCoro::Task<> showDetached(AlertRequest alert)
{
    auto shown = WidgetAlert::show(std::move(alert));
    co_await shown;
}

} // namespace

void WidgetAlertPresenter::showAlert(const AlertRequest &alert)
{
    runDetached(showDetached(alert), QStringLiteral("WidgetAlertPresenter.showAlert"));
}

QCoro::Task<AlertClosing> WidgetAlertPresenter::showAlertAndWait(AlertRequest alert)
{
    auto shown = WidgetAlert::show(std::move(alert));
    const AlertOutcome outcome = co_await shown;
    co_return outcome.closing;
}
