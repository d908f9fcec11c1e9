/*
 * Turns raw log lines into items for the viewer. fromLine() splits off the time and level, then
 * hands lines that look like requests to RequestLine::parse(), which works from left to right and
 * cuts off each part it recognises: method and URL, code, headers, body. When a part is malformed,
 * parsing stops with a problem text and the earlier parts stay in the item. buildList() joins this
 * run's lines and the file's into one list with headings between and after them.
 */
#include "support/logger/log_viewer/log_item.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A line of the log: the time, an optional level label, the message.
const QRegularExpression &linePattern()
{
    // The dot also matches line breaks, since a message may span several lines; otherwise such an
    // entry would not match and would lose its time.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(?:\\.\\d+)?)(?: \\[([A-Z])\\])?\\s*(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// Where a line has no level label: the character at index 28 (the label's letter after a time
// with microseconds), "E" for a line shorter than 58 characters.
QChar levelByPosition(const QString &line)
{
    // The length check also keeps index 28 in range. A longer line without the expected layout
    // yields whatever character stands there.
    return line.size() < 58 ? QLatin1Char('E') : line.at(28);
}

QString valueOf(const QList<QPair<QString, QString>> &info, const QString &key)
{
    // The first entry wins when a key occurs twice.
    for (const auto &[name, value] : info) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

bool hasKey(const QList<QPair<QString, QString>> &info, const QString &key)
{
    for (const auto &entry : info) {
        if (entry.first == key) {
            return true;
        }
    }
    return false;
}

} // namespace

bool LogItem::hasError() const
{
    if (!code) {
        return false;
    }
    bool isNumber = false;
    // Text that is not a whole number is no error; "404" is one, "399" and "600" are not.
    const int value = code->trimmed().toInt(&isNumber);
    return isNumber && value >= 400 && value <= 599;
}

LogItem LogItem::title(const QString &text)
{
    LogItem item;
    item.kind = Kind::Title;
    item.displayText = text;
    item.logLevel = QLatin1Char('E');
    return item;
}

LogItem LogItems::fromLine(const QString &line, bool isOldSession, QStringList *problems)
{
    LogItem item;
    item.rawText = line;
    item.isOldSession = isOldSession;
    const auto match = linePattern().match(line);
    if (match.hasMatch()) {
        // The date has a fixed width, so "2024-01-02 03:04:05.678" gives "03:04:05".
        item.dateText = match.captured(1).mid(11, 8);
        item.displayText = match.captured(3);
        // The label's own letter: the position rule would miss it after a time without
        // microseconds.
        item.logLevel = match.hasCaptured(2) ? match.captured(2).at(0) : levelByPosition(line);
    } else {
        item.displayText = line;
        item.logLevel = levelByPosition(line);
    }
    if ((item.displayText.startsWith(QLatin1String("Request <=")) || item.displayText.startsWith(QLatin1String("Request =>")))
        && line.contains(QLatin1String("data"))) {
        item.kind = LogItem::Kind::Request;
        // Parsing runs even when nobody collects problems, and a failed line keeps the Request
        // kind.
        if (const auto problem = RequestLine::parse(item); problem && problems) {
            problems->append(*problem);
        }
    }
    return item;
}

QList<LogItem> LogItems::mapLogs(const QStringList &lines, bool isOldSession, QStringList *problems)
{
    QList<LogItem> items;
    items.reserve(lines.size());
    for (const QString &line : lines) {
        items.append(fromLine(line, isOldSession, problems));
    }
    return items;
}

QList<LogItem> LogItems::buildList(const QStringList &ringLines, const std::optional<QStringList> &fileLines,
                                   int fileRowLimit, int ringCapacity, QStringList *problems)
{
    const auto newestFirst = [](QStringList lines) {
        std::reverse(lines.begin(), lines.end());
        return lines;
    };
    QList<LogItem> items = mapLogs(newestFirst(ringLines), false, problems);
    if (fileLines && !fileLines->isEmpty()) {
        items.append(LogItem::title(QStringLiteral("Old session logs\nLines count[%1]\nMax Cash Size[%2]")
                                        .arg(fileLines->size())
                                        .arg(fileRowLimit)));
        items.append(mapLogs(newestFirst(*fileLines), true, problems));
    }
    // The count is taken before this heading is added but includes the old session heading: 3 ring
    // lines and 2 file lines give 6.
    items.append(LogItem::title(
        QStringLiteral("Logs End\nLines count[%1]\nMax Cash Size[%2]").arg(items.size()).arg(ringCapacity)));
    return items;
}

std::optional<QString> RequestLine::parse(LogItem &item)
{
    const QString &text = item.displayText;
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // A missing closing bracket gives -1, which is below any valid opening position, so the second
    // test covers it too.
    if (open < 0 || close < open) {
        return QStringLiteral("no [method url] in the request line");
    }
    const qsizetype urlStart = qMax<qsizetype>(0, open - 3);
    item.url = text.mid(urlStart, close - urlStart).remove(QLatin1Char('['));

    QString rest = text.mid(close + 1).trimmed();
    if (rest.startsWith(QLatin1String("ERROR "))) {
        const qsizetype headersAt = rest.indexOf(QLatin1String("headers"));
        const qsizetype bracketAt = rest.indexOf(QLatin1Char('['));
        if (headersAt >= 0 && (bracketAt < 0 || headersAt < bracketAt)) {
            // Headers come before any other bracket here, so the text is rebuilt with code,
            // headers and data in the order the steps below expect.
            rest = recognizeString(rest.mid(headersAt));
        } else if (bracketAt >= 0) {
            rest = rest.mid(bracketAt);
        }
    }
    const QString repeated = QLatin1Char('[') + item.url.mid(3) + QLatin1Char(']');
    if (rest.startsWith(repeated)) {
        rest = rest.mid(repeated.size()).trimmed();
    }
    if (rest.startsWith(QLatin1String("code["))) {
        const qsizetype end = rest.indexOf(QLatin1Char(']'));
        if (end < 0) {
            return QStringLiteral("code[ without its closing bracket");
        }
        item.code = rest.mid(5, end - 5);
        rest = rest.mid(end + 1).trimmed();
    }
    if (rest.startsWith(QLatin1String("headers["))) {
        const qsizetype end = rest.indexOf(QLatin1Char(']'));
        if (end < 0) {
            return QStringLiteral("headers[ without its closing bracket");
        }
        item.headers = rest.mid(8, end - 8);
        rest = rest.mid(end + 1).trimmed();
    }
    // Headers cut at a bracket of their own leave the rest of them before the body: the body
    // is still found.
    if (const qsizetype dataAt = rest.indexOf(QLatin1String("data[")); dataAt >= 0) {
        rest = rest.mid(dataAt);
        const qsizetype end = rest.lastIndexOf(QLatin1Char(']'));
        // The last bracket closes the body, so "data[[1,2]]" gives "[1,2]". A body without any
        // closing bracket, as in a line cut at its maximum length, is taken to the end.
        item.data = end > 4 ? rest.mid(5, end - 5).trimmed() : rest.mid(5).trimmed();
    }
    item.dataJson = tryParseJson(item.data);
    item.headersJson = tryParseJson(item.headers);
    return std::nullopt;
}

std::optional<Json> RequestLine::tryParseJson(const std::optional<QString> &text)
{
    if (!text) {
        return std::nullopt;
    }
    const auto decode = [](const QString &candidate) -> std::optional<Json> {
        try {
            return JsonText::parse(candidate);
        } catch (const JsonDecodeError &) {
            return std::nullopt;
        }
    };
    if (auto value = decode(*text)) {
        return value;
    }
    // Quotes are put around keys and values: "{a: b, c: d}" becomes {"a": "b", "c": "d"}, so
    // numbers in such a map are read as texts.
    QString mapText = *text;
    mapText.replace(QLatin1String("{"), QLatin1String("{\""))
        .replace(QLatin1String("}"), QLatin1String("\"}"))
        .replace(QLatin1String(": "), QLatin1String("\": \""))
        .replace(QLatin1String(", "), QLatin1String("\", \""));
    return decode(mapText);
}

QList<QPair<QString, QString>> RequestLine::getInfo(const QString &text)
{
    QList<QPair<QString, QString>> info;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        if (open < 0) {
            break;
        }
        // A value ends at the first closing bracket, even when it holds brackets of its own. An
        // unclosed one ends the loop, and the pairs found so far are returned.
        const qsizetype close = rest.indexOf(QLatin1Char(']'), open);
        if (close < 0) {
            break;
        }
        QString key = rest.left(open).trimmed();
        const QString value = rest.mid(open, close - open + 1);
        if (key.isEmpty() && value.contains(QLatin1String("http"))) {
            key = QStringLiteral("url");
        }
        info.append({key, value});
        rest = rest.mid(close + 1).trimmed();
    }
    return info;
}

QString RequestLine::recognizeString(const QString &text)
{
    const auto info = getInfo(text);
    QString result;
    if (hasKey(info, QStringLiteral("url"))) {
        result += valueOf(info, QStringLiteral("url"));
    }
    for (const QString &key : {QStringLiteral("code"), QStringLiteral("headers"), QStringLiteral("data")}) {
        if (hasKey(info, key)) {
            // The value still has its brackets, so key and value join into "code[500]", the form
            // parse() looks for.
            result += key + valueOf(info, key);
        }
    }
    return result;
}
