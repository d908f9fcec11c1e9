#pragma once

#include "support/ui/alert_presenter.h"

#include "core/dialogs/dialog_collaborators.h"

// Shows alerts as WidgetAlert dialogs on the application navigator.
class WidgetAlertPresenter : public AlertPresenter {
public:
    explicit WidgetAlertPresenter(DialogCollaborators dialogs) : m_dialogs(std::move(dialogs)) {}

    void showAlert(const AlertRequest &alert) override;
    QCoro::Task<AlertClosing> showAlertAndWait(AlertRequest alert) override;

private:
    DialogCollaborators m_dialogs;
};
