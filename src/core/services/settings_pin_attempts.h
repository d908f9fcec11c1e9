#pragma once

#include "core/services/settings_pin_lockout.h"

#include <QDateTime>

#include <memory>

class ToolsStorage;

// The wrong settings PINs in a row, kept in the store so that closing the dialog or restarting
// the program does not start the count afresh: the number and the time of the last one. A
// correct PIN clears both.
class SettingsPinAttempts {
public:
    static constexpr auto keyFailures = "SettingsPinAttempts.keyFailures";
    static constexpr auto keyLastFailureAt = "SettingsPinAttempts.keyLastFailureAt";

    explicit SettingsPinAttempts(std::shared_ptr<ToolsStorage> storage);

    int failures() const;
    // The wait still to run before the next PIN may be typed (zero: none).
    SettingsPinLockout::Duration remaining() const;
    // Counts a wrong PIN (logged without its digits); returns the wait it starts.
    SettingsPinLockout::Duration recordFailure();
    void clear();

private:
    std::optional<QDateTime> lastFailureAt() const;

    std::shared_ptr<ToolsStorage> m_storage;
};
