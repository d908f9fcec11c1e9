#pragma once

#include <QString>
#include <QStringList>

// Where the program writes, by the platform's conventions: the key-value store, crash reports
// and the documents directory in the data folder ($XDG_DATA_HOME/guest-screen), the image
// cache in $XDG_CACHE_HOME/guest-screen, the log file in $XDG_STATE_HOME/guest-screen.
// GUEST_SCREEN_DATA_DIR moves all of them into that one folder (the cache in its "cache", the
// log file in its "documents", as there always were).
namespace AppPaths {
QString dataDir();
QString settingsFile();
QString documentsDir();
QString cacheDir();
// The folder of the log file "app_logs.txt".
QString logDir();

// The folder of the layout before these conventions: $XDG_DATA_HOME/guest-screen/guest-screen,
// which held everything.
QString oldLayoutDir();
// Moves what a folder of the old layout holds to where it belongs now, once (the folder is
// removed when it is empty afterwards); nothing with GUEST_SCREEN_DATA_DIR. An entry whose new
// place is taken stays where it is. Returns a line for the log per entry moved or kept.
QStringList moveOldLayout();
} // namespace AppPaths
