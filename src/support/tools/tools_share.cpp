/*
 * Writes text as UTF-8 into the documents folder, then copies the file's path and shows a toast.
 * Errors are logged and shown, and the clipboard is left as it was.
 */
#include "support/tools/tools_share.h"

#include "support/app/app_paths.h"
#include "support/di/service_registry.h"
#include "support/logger/logger_extension.h"
#include "support/tools/tools_flushbar.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

QString ToolsShare::saveToDocuments(const QString &fileName, const QString &text, const QString &tag)
{
    const QString directory = AppPaths::documentsDir();
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + fileName;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that only commit() renames into place, so a failure
    // leaves an earlier file of that name intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        TaggedLogger::error(tag, QStringLiteral("Failed save file [%1] %2").arg(path, file.errorString()));
        di::get<ToolsFlushbar>()->showError(QStringLiteral("Не удалось сохранить файл"));
        return {};
    }
    toClipboard(path);
    di::get<ToolsFlushbar>()->showMessage(QStringLiteral("Saved"));
    return path;
}

void ToolsShare::toClipboard(const QString &text)
{
    // Without a clipboard the text is silently dropped.
    if (auto *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}
