/*
 * Loads one language's column of the translation table into a hash and answers lookups from it.
 * Until init() has run, each lookup gives nothing.
 */
#include "quorel/translate/translate.h"

#include "quorel/translate/translator_service.h"
#include "support/logger/logger_extension.h"

Translate::Translate(std::shared_ptr<TranslatorService> table, QString language)
    : m_table(std::move(table)), m_language(std::move(language))
{
}

QCoro::Task<> Translate::init()
{
    const ReadTranslateFileResult table = m_table->readTranslate();
    QHash<QString, QString> texts;
    for (const TranslateRow &row : table.rows) {
        const auto text = row.texts.constFind(m_language);
        if (text != row.texts.constEnd()) {
            // For a repeated key the last row wins.
            texts.insert(row.key, *text);
        }
    }
    // Replaced only after the whole table is read, so a failed read leaves the earlier texts in
    // place.
    m_texts = std::move(texts);
    logI(QStringLiteral("language[%1] texts[%2]").arg(m_language).arg(m_texts.size()));
    // Makes the function a coroutine although it awaits nothing; an exception from the read
    // reaches whoever awaits the task.
    co_return;
}

std::optional<QString> Translate::getTranslate(const QString &key) const
{
    const auto text = m_texts.constFind(key);
    if (text == m_texts.constEnd()) {
        return std::nullopt;
    }
    return *text;
}
