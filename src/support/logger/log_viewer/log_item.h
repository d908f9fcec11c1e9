#pragma once

#include "support/json/json.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of the log as the log viewer shows it: an ordinary line, a request line of the
// request framework (split into URL, code, headers and body), or a heading the viewer adds.
struct LogItem {
    enum class Kind { Text, Request, Title };

    Kind kind = Kind::Text;
    // The whole line as logged; "" for headings.
    QString rawText;
    // The time of day (hh:mm:ss) of the line, or "".
    QString dateText;
    // The text after the time and the level label, or the whole line without that format.
    QString displayText;
    // The line comes from the log file of an earlier run.
    bool isOldSession = false;
    // The level letter ("E", "W", "I", "D", "T"); "E" for headings and short unformatted lines.
    QChar logLevel;
    // Shown in full (the viewer's tap).
    bool opened = false;

    // Request lines: direction arrow, method and URL ("<= GET http://…"), the status code, the
    // headers and the body as logged, and the two decoded where they are JSON (or a map's text).
    QString url;
    std::optional<QString> code;
    std::optional<QString> headers;
    QString data;
    std::optional<Json> dataJson;
    std::optional<Json> headersJson;

    bool isError() const { return logLevel == QLatin1Char('E'); }
    bool isWarning() const { return logLevel == QLatin1Char('W'); }
    // A request line whose code is 400 to 599.
    bool hasError() const;

    static LogItem title(const QString &text);
};

namespace LogItems {

// Lines of the log (as the ring or the file holds them) as items, in the same order. A request
// line that cannot be taken apart is kept with what was found; `problems` gets one text each.
QList<LogItem> mapLogs(const QStringList &lines, bool isOldSession, QStringList *problems = nullptr);
LogItem fromLine(const QString &line, bool isOldSession, QStringList *problems = nullptr);

// The viewer's whole list: the lines of this run (the ring's, oldest first) newest first; with
// file logging, a heading and the file's lines newest first; then the closing heading.
// `fileRowLimit` and `ringCapacity` are shown in the headings.
QList<LogItem> buildList(const QStringList &ringLines, const std::optional<QStringList> &fileLines, int fileRowLimit,
                         int ringCapacity, QStringList *problems = nullptr);

} // namespace LogItems

// The parts of a request line of the request framework's compact log.
namespace RequestLine {

// Fills url, code, headers, data and their decoded forms from the item's displayText. Nothing
// on success, else what went wrong (the parts found so far stay).
std::optional<QString> parse(LogItem &item);
// JSON text, or a map in its plain text form ("{a: b, c: d}", read as texts); nothing when it
// is neither.
std::optional<Json> tryParseJson(const std::optional<QString> &text);
// "key[value] key2[value2] [http…]" as pairs, the values with their brackets; an unnamed value
// holding "http" is the "url".
QList<QPair<QString, QString>> getInfo(const QString &text);
// The url, code, headers and data parts of `text`, in that order, each only when present.
QString recognizeString(const QString &text);

} // namespace RequestLine
