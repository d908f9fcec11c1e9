#pragma once

#include <QString>

#include <optional>

// What a modal alert shows.
struct AlertRequest {
    QString title;
    // Body text; none when absent.
    std::optional<QString> message;
    // Technical detail: logged, not shown.
    QString debugMessage;
    // Shows the error label above the title.
    bool isError = false;
};

// Shows alerts on the application navigator's current page; shows nothing when there is no
// page yet. The views register the real one; a logging one stands in until then.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void showAlert(const AlertRequest &alert) = 0;
};
