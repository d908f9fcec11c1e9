#pragma once

#include <QString>

// Everything the program writes is for its own user only: its data folders are 0700 and its
// files 0600. Every data folder goes through `folder()`; start-up calls `restrictNewFiles()`
// once and `tighten()` on each data folder, which also mends what an earlier version left
// readable to others.
namespace PrivateFiles {

// From now on files and folders that the process creates are its user's only (umask 077).
void restrictNewFiles();

// Creates `path` (and what is missing above it) when needed and makes it 0700; gives `path`.
QString folder(const QString &path);

// Makes `path` 0700 and, below it, every folder 0700 and every file 0600 (symbolic links are
// left alone). False when a mode could not be set.
bool tighten(const QString &path);

} // namespace PrivateFiles
