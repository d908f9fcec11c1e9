#pragma once

#include <QByteArray>

#include <optional>

// The resident memory of this process in bytes (/proc/self/statm); nothing where the system does
// not say.
std::optional<qint64> residentMemoryBytes();

// The same, from the text of /proc/self/statm and the page size; for tests.
std::optional<qint64> residentMemoryBytes(const QByteArray &statm, long pageSize);
