#pragma once

#include <QString>

#include <memory>

class ToolsFlushbar;

// The desktop's clipboard, and the share built on it: a text saved to a file of the documents
// folder, the file's path put on the clipboard and a message toast. A failure is logged under
// `tag` and shown as an error toast; the caller may simply try again. A lazy singleton of the
// registry, built with the message bar.
class ToolsClipboard {
public:
    explicit ToolsClipboard(std::shared_ptr<ToolsFlushbar> messages);

    // Returns the path written, or "" when the file could not be written.
    QString saveToDocuments(const QString &fileName, const QString &text, const QString &tag) const;

    // Puts `text` on the clipboard.
    static void setText(const QString &text);

private:
    std::shared_ptr<ToolsFlushbar> m_messages;
};
