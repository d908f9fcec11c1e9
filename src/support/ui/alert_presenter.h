#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// What a modal alert shows and how it behaves.
struct AlertRequest {
    QString title;
    // Body text; none when absent.
    std::optional<QString> message;
    // Technical detail: logged, not shown.
    QString debugMessage;
    // Shows the error label above the title.
    bool isError = false;
    // Label of the primary button; the standard accept text when absent.
    std::optional<QString> buttonText;
    // Called after the primary button closed the alert.
    std::function<void()> onButtonTap;
    // The value the alert closes with on the primary button.
    std::optional<QString> onButtonTapResult;
    // When present, a second button that closes the alert with no value.
    std::optional<QString> secondaryButtonText;
    // When present, the primary button presses itself after this time (a countdown is shown).
    std::optional<std::chrono::milliseconds> autoTapButtonAfter;
};

// Shows alerts on the application navigator's current page; shows nothing when there is no
// page yet. The views register the real one; a logging one stands in until then.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert and returns at once.
    virtual void showAlert(const AlertRequest &alert) = 0;
    // Shows the alert and completes with the value it closed with: nothing when it was dismissed,
    // closed by its secondary button or could not be shown. `isCancelable`: a tap beside it closes
    // it. By default: showAlert, then nothing at once.
    virtual QCoro::Task<std::optional<QString>> show(AlertRequest alert, bool isCancelable = true)
    {
        showAlert(alert);
        co_return std::nullopt;
    }
};
