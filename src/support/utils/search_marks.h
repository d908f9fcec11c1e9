#pragma once

#include <QString>

// Search hits in rich text: `text` escaped, its line breaks as <br>, and every occurrence of
// `search` (ignoring case) between `open` and `close`.
namespace SearchMarks {
QString marked(const QString &text, const QString &search, const QString &open, const QString &close);
} // namespace SearchMarks
