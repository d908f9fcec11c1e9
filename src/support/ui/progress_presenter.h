#pragma once

#include <QString>

#include <functional>

// The blocking progress overlay that requests show while they run. Every `show` is one request
// for the overlay, identified by the key it returns; the overlay stays up while any request is
// open. The views register the real one; a logging one stands in until then.
class ProgressPresenter {
public:
    virtual ~ProgressPresenter() = default;
    // `onCancel` is called when the user cancels a cancelable overlay.
    virtual QString show(bool isCancelable, std::function<void()> onCancel) = 0;
    // Closes the request `key` (the overlay waits its short hide delay itself).
    virtual void hide(const QString &key) = 0;
};
