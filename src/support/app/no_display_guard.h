#pragma once

#include <QString>

// While the application object is made: when the platform cannot open a display (no X server,
// no Wayland compositor, DISPLAY unset), the program writes one line saying so to standard
// error and ends with `kNoDisplay` instead of Qt's abort. The platform's own warnings of that
// attempt are folded into that line; any other message goes to the handler installed before.
class NoDisplayGuard {
public:
    static constexpr int kNoDisplay = 4;

    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard &) = delete;
    NoDisplayGuard &operator=(const NoDisplayGuard &) = delete;

    // The line written before the program ends; `platformWarning` is the platform's first
    // warning of the attempt (for example "could not connect to display :9").
    static QString line(const QString &platformWarning);
};
