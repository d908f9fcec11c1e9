#include "core/dialogs/widget_alert_presenter.h"

#include "core/dialogs/widget_alert.h"
#include "support/async/run_detached.h"

namespace {

// Runs the alert to its end without anyone waiting for it.
QCoro::Task<> showDetached(DialogCollaborators dialogs, AlertRequest alert)
{
    auto shown = WidgetAlert::show(std::move(dialogs), std::move(alert));
    co_await shown;
}

} // namespace

void WidgetAlertPresenter::showAlert(const AlertRequest &alert)
{
    runDetached(showDetached(m_dialogs, alert), QStringLiteral("WidgetAlertPresenter.showAlert"));
}

QCoro::Task<AlertClosing> WidgetAlertPresenter::showAlertAndWait(AlertRequest alert)
{
    auto shown = WidgetAlert::show(m_dialogs, std::move(alert));
    const AlertOutcome outcome = co_await shown;
    co_return outcome.closing;
}
