#pragma once

#include "quorel/translate/translate_row.h"

#include <QString>

// Reads the translation table, the application asset "assets/translate.txt".
//
// The table is UTF-8 text, one row per line, columns separated by tabs. A line that begins
// with "Ключ" is a header: its columns after the first name the languages (lower-cased,
// trimmed). Every other line is a row: the key in the first column, then one text per
// language of the header above it. "\n" written as backslash and n is a line break in a text.
class TranslatorService {
public:
    static inline const QString kAssetPath = QStringLiteral("assets/translate.txt");

    // Reads the table at `filePath`: by default the shipped asset.
    explicit TranslatorService(QString filePath = {});

    // The rows of the table. Throws std::runtime_error when the file cannot be read.
    ReadTranslateFileResult readTranslate() const;

    // The rows of a table's text.
    static ReadTranslateFileResult parse(const QString &text);

private:
    QString m_filePath;
};
