#pragma once

#include <QString>

#include <optional>

// Who may open the service dialogs behind the settings gesture.
//
// The terminal's own PIN wins: an empty one sent by the backend switches the PIN off. Without
// one the product's default PIN is asked for. With neither, the dialogs stay closed: a missing
// setting must not open them to anyone.
struct SettingsAccess {
    enum class Kind { Open, AskPin, Closed };

    Kind kind = Kind::Closed;
    QString pin;

    static SettingsAccess decide(const std::optional<QString> &terminalPin, const QString &defaultPin)
    {
        if (terminalPin) {
            return terminalPin->isEmpty() ? SettingsAccess{Kind::Open, {}} : SettingsAccess{Kind::AskPin, *terminalPin};
        }
        if (!defaultPin.isEmpty()) {
            return SettingsAccess{Kind::AskPin, defaultPin};
        }
        return SettingsAccess{Kind::Closed, {}};
    }
};
