#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which monitor the guest screen takes, by index among the screens: the one asked for, by its
// output name (`--screen=HDMI-1`, which stays right after a replug) or by its index
// (`--screen=N`), while it exists; else the first that is not the primary one (the customer's
// monitor of a POS). The guest window never covers the cashier's primary screen unless asked
// to: when no other screen is left, after the customer's monitor was seen (it was unplugged or
// went to sleep: DisplayPort monitors leave the system then) or when the one asked for is
// gone, the answer is -1 and the window hides until a screen for it is back. A machine that
// never had a second monitor (a desk, a test) gets its only screen. -1 when there is no screen.
class ScreenChoice {
public:
    // The screen asked for on the command line; neither part set: none.
    struct Request {
        std::optional<int> index;
        QString name;
    };

    // `screenNames` in the platform's order; `customerScreenSeen`: a screen other than the
    // primary one was taken earlier in this run.
    static int pick(const QStringList &screenNames, int primaryIndex, const Request &requested, bool customerScreenSeen);
};
