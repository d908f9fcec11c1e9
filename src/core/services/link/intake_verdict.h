#pragma once

#include "support/logger/log_line.h"
#include "support/time/iso_timestamp.h"

#include <QList>
#include <QString>

#include <optional>

// What message intake does with one broker message, and what it logs on the way.
struct IntakeVerdict {
    enum class Kind {
        // A display context for this screen: shown, and counted as a context update.
        ApplyContext,
        // New terminal settings for this screen: handed to the terminal service, unordered.
        UpdateConfig,
        // Dropped, counted under `ignoreReason`.
        Ignore,
    };

    Kind kind = Kind::Ignore;
    // The health monitor's reason; empty unless ignored.
    QString ignoreReason;
    // The lines to log, in order, before acting.
    QList<LogLine> log;
    // The ordering reference after this message (the creation time of the last applied context).
    std::optional<IsoTimestamp> prevCreatedAt;
};
