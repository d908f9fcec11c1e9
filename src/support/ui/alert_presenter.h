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
    // Label of the primary button; the alert's own default label when empty.
    QString buttonText;
    // Called after the primary button closed the alert.
    std::function<void()> onButtonTap;
    // The value the alert closes with on the primary button.
    std::optional<QString> onButtonTapResult;
    // When present, a second button that closes the alert with no value.
    std::optional<QString> secondaryButtonText;
    // When present, the primary button presses itself after this time (a countdown is shown),
    // and the alert also closes by itself, without pressing, as soon as a display context is
    // stored.
    std::optional<std::chrono::milliseconds> autoTapButtonAfter;
    // The alert closes by itself, without pressing, as soon as a display context is stored:
    // a failure that the link recovers from on its own is not left over the guest's order.
    // Alerts with `autoTapButtonAfter` always do.
    bool closesOnContext = false;
    // A tap beside the alert closes it.
    bool isCancelable = true;
    // Enter on a keyboard presses the primary button too: a confirmation that a keyboard alone
    // must reach. Off for the others, so that a stray Enter presses nothing by itself.
    bool enterPresses = false;
};

// How an alert shown with `showAlertAndWait` ended.
enum class AlertClosing {
    // There was no page to show it on.
    NotShown,
    // Its primary button was pressed, by hand or by itself.
    ButtonPressed,
    // It closed without its button: a display context arrived, a tap beside it, or its
    // secondary button.
    Dismissed,
};

// Shows alerts on the application navigator's current page; shows nothing when there is no
// page yet. The views register the real one; a logging one stands in until then.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert and returns at once.
    virtual void showAlert(const AlertRequest &alert) = 0;

    // Shows the alert and completes when it closes, telling how. The caller runs what the
    // button stands for when it gets ButtonPressed (or gives the alert `onButtonTap`). A
    // presenter that cannot follow an alert to its end shows nothing and completes with
    // NotShown (this default).
    virtual QCoro::Task<AlertClosing> showAlertAndWait(AlertRequest alert);
};
