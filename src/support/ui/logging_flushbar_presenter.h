#pragma once

#include "support/ui/flushbar_presenter.h"

// Writes the notification it would show into the log.
class LoggingFlushbarPresenter : public FlushbarPresenter {
public:
    void present(const FlushbarMessage &message) override;
};
