#pragma once

#include <QString>

// The desktop's share: a text saved to a file of the documents folder, the file's path put on
// the clipboard and a message toast. A failure is logged under `tag` and shown as an error
// toast; the caller may simply try again.
namespace ToolsShare {

// Returns the path written, or "" when the file could not be written.
QString saveToDocuments(const QString &fileName, const QString &text, const QString &tag);

void toClipboard(const QString &text);

} // namespace ToolsShare
