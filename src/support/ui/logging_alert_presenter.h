#pragma once

#include "support/ui/alert_presenter.h"

// Writes the alert it would show into the log.
class LoggingAlertPresenter : public AlertPresenter {
public:
    void showAlert(const AlertRequest &alert) override;
};
