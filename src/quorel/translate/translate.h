#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class TranslatorService;

// The texts of the translation table for the configured language. Empty until start-up reads
// the table; it does not change afterwards.
class Translate {
public:
    // `table` reads the translation table.
    explicit Translate(std::shared_ptr<TranslatorService> table, QString language = QStringLiteral("ru"));

    const QString &language() const { return m_language; }

    // Reads the table and keeps, for every row that
    // has a text for the language, key -> text. Throws when the table cannot be read.
    QCoro::Task<> init();

    // The table's text for `key`; an empty text is a text.
    std::optional<QString> getTranslate(const QString &key) const;

    int size() const { return int(m_texts.size()); }

private:
    std::shared_ptr<TranslatorService> m_table;
    QString m_language;
    QHash<QString, QString> m_texts;
};
