#pragma once

#include "support/ui/alert_presenter.h"

// Shows alerts as WidgetAlert dialogs on the application navigator.
class WidgetAlertPresenter : public AlertPresenter {
public:
    void showAlert(const AlertRequest &alert) override;
    QCoro::Task<std::optional<QString>> show(AlertRequest alert, bool isCancelable = true) override;
};
