#pragma once

#include <QString>

#include <optional>

// Who may open the service screens (the connect and status dialogs, the debug page, the log
// viewer, the data and design overlays).
//
// The terminal's own PIN wins: an empty one sent by the backend switches the PIN off. A
// terminal PIN that is not four digits cannot be typed on the dialog: it is ignored
// (`terminalPinIgnored`) and the product's default PIN is asked for. Without a usable default
// the screens stay closed: a missing or broken setting must not open them to anyone.
struct SettingsAccess {
    enum class Kind { Open, AskPin, Closed };

    static constexpr int pinLength = 4;

    Kind kind = Kind::Closed;
    QString pin;
    bool terminalPinIgnored = false;

    // Exactly four decimal digits.
    static bool isTypablePin(const QString &pin)
    {
        if (pin.size() != pinLength) {
            return false;
        }
        for (const QChar c : pin) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return false;
            }
        }
        return true;
    }

    static SettingsAccess decide(const std::optional<QString> &terminalPin, const QString &defaultPin)
    {
        bool ignored = false;
        if (terminalPin) {
            if (terminalPin->isEmpty()) {
                return SettingsAccess{Kind::Open, {}, false};
            }
            if (isTypablePin(*terminalPin)) {
                return SettingsAccess{Kind::AskPin, *terminalPin, false};
            }
            ignored = true;
        }
        if (isTypablePin(defaultPin)) {
            return SettingsAccess{Kind::AskPin, defaultPin, ignored};
        }
        return SettingsAccess{Kind::Closed, {}, ignored};
    }
};
