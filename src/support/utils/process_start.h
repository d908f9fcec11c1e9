#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

// How long ago this process started, as the kernel counts it (from before the program's own
// code ran, so the loading of its libraries is included), in the kernel's clock ticks of 10 ms.
// Nothing where the system does not say.
std::optional<std::chrono::milliseconds> sinceProcessStart();

// The same, from the text of /proc/self/stat and the time since boot; for tests.
std::optional<std::chrono::milliseconds> sinceProcessStart(const QByteArray &procStat, std::chrono::milliseconds sinceBoot,
                                                           long ticksPerSecond);
