#pragma once

#include <QString>

// Where the program writes: the key-value store, the log file, the image cache and the
// documents directory. GUEST_SCREEN_DATA_DIR moves all of them into one folder.
namespace AppPaths {
QString dataDir();
QString settingsFile();
QString documentsDir();
QString cacheDir();
} // namespace AppPaths
