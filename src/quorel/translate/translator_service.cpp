/*
 * Reads the whole table file and parses it line by line. A header line sets the languages for the
 * rows below it until the next header, so the order of lines matters. Rows are matched to
 * languages by column position.
 */
#include "quorel/translate/translator_service.h"

#include "support/app/app_assets.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace {

const QString kHeaderStart = QStringLiteral("Ключ");
const QString kTableEscapedLineBreak = QStringLiteral("\\n");

// Takes its own copy, so the caller's string is not changed.
QString unescapeLineBreaks(QString text)
{
    return text.replace(kTableEscapedLineBreak, QStringLiteral("\n"));
}

QStringList languagesOf(const QString &headerLine)
{
    QStringList languages;
    const QStringList columns = headerLine.split(QLatin1Char('\t'));
    // Starts at 1 because column 0 is the heading of the key column.
    for (qsizetype i = 1; i < columns.size(); ++i) {
        languages.append(unescapeLineBreaks(columns[i].toLower().trimmed()));
    }
    return languages;
}

// Spaces inside a key go too: "main title" becomes "maintitle". Trimming also removes the carriage
// return of a line that has only a key.
QString keyOf(const QString &column)
{
    QString key = column;
    key.remove(QLatin1Char('\t'));
    key.remove(QLatin1Char(' '));
    return key.trimmed();
}

} // namespace

ReadTranslateFileResult TranslatorService::parse(const QString &text)
{
    QStringView content(text);
    // Spreadsheet programs often write UTF-8 with a byte order mark; it is not part of the
    // first header.
    if (content.startsWith(QChar(0xFEFF))) {
        // Left in place, the mark would keep the first line from matching the header word, and its
        // languages would not be read.
        content = content.mid(1);
    }

    ReadTranslateFileResult result;
    QStringList languages;
    for (const QStringView lineView : content.split(QLatin1Char('\n'))) {
        const QString line = lineView.toString();
        // A prefix test, so a row whose key begins with this word is taken as a header as well.
        if (line.startsWith(kHeaderStart)) {
            languages = languagesOf(line);
            continue;
        }
        const QStringList columns = line.split(QLatin1Char('\t'));
        TranslateRow row;
        row.key = keyOf(columns.first());
        // Skips blank lines, including those that hold only a carriage return.
        if (row.key.isEmpty()) {
            continue;
        }
        for (qsizetype i = 0; i < languages.size(); ++i) {
            QString value;
            // Text i sits in column i + 1, after the key. A row with too few columns still gets an
            // entry with an empty text for the language.
            if (i + 1 < columns.size()) {
                value = unescapeLineBreaks(columns[i + 1]);
                // Lines are cut at the line feed, so with CRLF endings the last column still
                // carries the carriage return.
                if (value.endsWith(QLatin1Char('\r'))) {
                    value.chop(1);
                }
            }
            row.texts.insert(languages[i], value);
        }
        result.rows.append(row);
    }
    return result;
}

TranslatorService::TranslatorService(QString filePath)
    : m_filePath(filePath.isEmpty() ? AppAssets::resourcePath(kAssetPath) : std::move(filePath))
{
}

ReadTranslateFileResult TranslatorService::readTranslate() const
{
    QFile file(m_filePath);
    // Opened without text mode, so line endings arrive unchanged and parse() deals with them.
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the translation table " + m_filePath.toStdString()
                                 + " cannot be read: " + file.errorString().toStdString());
    }
    return parse(QString::fromUtf8(file.readAll()));
}
