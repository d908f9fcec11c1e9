#pragma once

// The process's local time zone, read once.
namespace ProcessTimeZone {
// Local time is asked for several times for each message taken (log lines, the health
// counters). With TZ unset, the C library checks /etc/localtime with a stat() on each of those
// calls; naming the file in TZ makes it read the zone once. A system time zone changed while
// the program runs shows after a restart. A TZ already set is kept. Call before any thread starts.
void readOnce();
} // namespace ProcessTimeZone
