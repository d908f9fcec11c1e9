/*
 * Writes a text file, then publishes its path through the clipboard and reports the outcome
 * through the message bar. The clipboard changes only after the file is committed, so a failed
 * save leaves its content alone.
 */
#include "support/tools/tools_clipboard.h"

#include "support/app/app_paths.h"
#include "support/logger/logger_extension.h"
#include "support/tools/tools_flushbar.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

ToolsClipboard::ToolsClipboard(std::shared_ptr<ToolsFlushbar> messages) : m_messages(std::move(messages)) {}

QString ToolsClipboard::saveToDocuments(const QString &fileName, const QString &text, const QString &tag) const
{
    const QString directory = AppPaths::documentsDir();
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + fileName;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // keeps an existing file of that name, while a successful one overwrites it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        TaggedLogger::error(tag, QStringLiteral("Failed save file [%1] %2").arg(path, file.errorString()));
        m_messages->showError(QStringLiteral("Не удалось сохранить файл"));
        return {};
    }
    setText(path);
    m_messages->showMessage(QStringLiteral("Saved"));
    return path;
}

void ToolsClipboard::setText(const QString &text)
{
    if (auto *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}
