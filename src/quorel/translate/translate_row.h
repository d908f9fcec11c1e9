#pragma once

#include <QList>
#include <QMap>
#include <QString>

// One row of the translation table: a text key and its text per language code.
struct TranslateRow {
    QString key;
    QMap<QString, QString> texts;

    bool operator==(const TranslateRow &other) const = default;
};

// The rows of a translation table, in file order.
struct ReadTranslateFileResult {
    QList<TranslateRow> rows;
};
