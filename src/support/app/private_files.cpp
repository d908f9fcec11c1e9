/*
 * Narrows permissions in two ways: a process-wide umask for what is created later, and chmod
 * through setMode for what already exists. Both folder and tighten rely on setMode, which skips
 * symbolic links.
 */
#include "support/app/private_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Sets the mode unless it is already that; a symbolic link is left alone.
bool setMode(const QString &path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        return false;
    }
    // The mask drops the file type bits: 0100644 gives 0644, which differs from 0600, so chmod
    // runs.
    if (S_ISLNK(info.st_mode) || (info.st_mode & 07777) == mode) {
        return true;
    }
    return ::chmod(native.constData(), mode) == 0;
}

} // namespace

namespace PrivateFiles {

void restrictNewFiles()
{
    ::umask(077);
}

QString folder(const QString &path)
{
    QDir().mkpath(path);
    setMode(path, kFolderMode);
    return path;
}

bool tighten(const QString &path)
{
    // A folder not yet created counts as success.
    if (!QFileInfo::exists(path)) {
        return true;
    }
    bool ok = setMode(path, kFolderMode);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            continue;
        }
        // No short-circuit here: after one failure the remaining entries are still set.
        ok &= setMode(entry, info.isDir() ? kFolderMode : kFileMode);
    }
    return ok;
}

} // namespace PrivateFiles
