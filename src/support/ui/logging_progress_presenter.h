#pragma once

#include "support/ui/progress_presenter.h"

// Writes the overlay requests it would show into the log.
class LoggingProgressPresenter : public ProgressPresenter {
public:
    QString show(bool isCancelable, std::function<void()> onCancel) override;
    void hide(const QString &key) override;

private:
    int m_next = 0;
};
