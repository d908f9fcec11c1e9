#pragma once

#include "support/ui/alert_presenter.h"

// Shows alerts as WidgetAlert dialogs on the application navigator.
class WidgetAlertPresenter : public AlertPresenter {
public:
    void showAlert(const AlertRequest &alert) override;
    QCoro::Task<AlertClosing> showAlertAndWait(AlertRequest alert) override;
};
