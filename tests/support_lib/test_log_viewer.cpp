/*
 * Checks how the log viewer turns stored log lines into items, splits request lines into parts,
 * reads loose map text as JSON, builds the full list and filters it. A method ending in _data
 * fills a table, and the method of the same name without that ending runs once per row, fetching
 * values by column name, so a row must follow the column order and types. The helpers above the
 * class flatten enums, optionals and filtered lists to plain text that the tables can hold. The
 * tests share no state, as they build their own items and filters.
 */
#include "support/logger/log_viewer/log_filters.h"
#include "support/logger/log_viewer/log_item.h"
#include "test_main.h"

#include <QtTest>

namespace {

// The switch has no default, so a compiler that checks enum switches can point here when a new
// kind is added.
QString kindName(LogItem::Kind kind)
{
    switch (kind) {
    case LogItem::Kind::Text:
        return QStringLiteral("text");
    case LogItem::Kind::Request:
        return QStringLiteral("request");
    case LogItem::Kind::Title:
        return QStringLiteral("title");
    }
    // A value outside the three cases gives an empty string, which matches no row of the kind
    // column, so the comparison fails instead of passing unnoticed.
    return {};
}

// An absent value becomes the word none, so one text column can expect either a document or its
// absence.
QString jsonOrNone(const std::optional<Json> &value)
{
    return value ? JsonText::dump(*value) : QStringLiteral("none");
}

// A present text that reads none would look the same as an absent one, so rows must not use that
// word as a real value.
QString textOrNone(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("none");
}

// Just the display text is set and the other fields keep their defaults, so the filter rows can
// match on nothing else.
QList<LogItem> items(const QStringList &displayTexts)
{
    QList<LogItem> list;
    for (const QString &text : displayTexts) {
        LogItem item;
        item.displayText = text;
        list.append(item);
    }
    return list;
}

// The filters return positions, not items. They must be looked up in the same list that was passed
// to apply, and the order they come in is the order compared.
QStringList shownTexts(const LogFilters &filters, const QList<LogItem> &all)
{
    QStringList shown;
    for (const qsizetype i : filters.apply(all)) {
        shown.append(all.at(i).displayText);
    }
    return shown;
}

} // namespace

// The log viewer's reading of log lines, request lines and its filters.
class TestLogViewer : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("displayText");
        QTest::addColumn<QString>("level");
        // The fraction is dropped from the date text, and the time and level label are cut from
        // the display text, while the caller in brackets stays.
        QTest::newRow("time with microseconds")
            << "2025-03-14 09:26:53.589793 [W] [ServiceTerminals.check] no answer" << "text" << "09:26:53"
            << "[ServiceTerminals.check] no answer" << "W";
        // The label's own letter, where the position of a longer time would point elsewhere.
        QTest::newRow("time with milliseconds only")
            << "2025-03-14 09:26:53.589 [E] [ServiceRabbit.onMessage] Failed decode payload [{]" << "text" << "09:26:53"
            << "[ServiceRabbit.onMessage] Failed decode payload [{]" << "E";
        // With no label to read, a line this short falls back to level E.
        QTest::newRow("a short line without the format") << "plain words" << "text" << "" << "plain words" << "E";
        QTest::newRow("a long line without the format")
            << "0123456789012345678901234567I9 and so on until it is long enough" << "text" << ""
            << "0123456789012345678901234567I9 and so on until it is long enough" << "I";
        // The kind changes to request, but the display text keeps the whole request line for the
        // later split into parts.
        QTest::newRow("a response line")
            << "2025-03-14 09:26:53.589793 [I] Request <= [GET http://x/a] code[200] headers[{}] data[{}]" << "request"
            << "09:26:53" << "Request <= [GET http://x/a] code[200] headers[{}] data[{}]" << "I";
        // The opening words alone do not make a request: without the headers and data parts the
        // line stays plain text.
        QTest::newRow("a request word without data")
            << "2025-03-14 09:26:53.589793 [I] Request <= [GET http://x/a] code[200]" << "text" << "09:26:53"
            << "Request <= [GET http://x/a] code[200]" << "I";
    }

    void lines()
    {
        QFETCH(QString, line);
        const LogItem item = LogItems::fromLine(line, false);
        QTEST(kindName(item.kind), "kind");
        QTEST(item.dateText, "dateText");
        QTEST(item.displayText, "displayText");
        // The level is a single character and is widened to a string to match the column's type.
        QTEST(QString(item.logLevel), "level");
        // The raw text must equal the input whatever was cut for display.
        QCOMPARE(item.rawText, line);
    }

    void requestLines_data()
    {
        QTest::addColumn<QString>("displayText");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("headersJson");
        QTest::addColumn<QString>("dataJson");
        QTest::addColumn<bool>("hasError");
        // Headers in a map's plain form with a bracket inside a value: cut at that bracket; the
        // body is still found.
        QTest::newRow("a 404 answer")
            << "Request <= [GET http://x/api/v2/terminals] code[404] headers[{content-type: application/json, via: [proxy]}] "
               "data[{\"detail\":\"Not Found\"}]"
            << "<= GET http://x/api/v2/terminals" << "404" << "{content-type: application/json, via: [proxy"
            << "{\"detail\":\"Not Found\"}" << "none" << "{\"detail\":\"Not Found\"}" << true;
        // A request has no code, so that field stays absent. The headers in plain map form still
        // become JSON, with the value turned into a quoted string.
        QTest::newRow("a request")
            << "Request => [POST http://x/connect] headers[{authorization: ***}] data[{\"code\":\"123\"}]"
            << "=> POST http://x/connect" << "none" << "{authorization: ***}" << "{\"code\":\"123\"}"
            << "{\"authorization\":\"***\"}" << "{\"code\":\"123\"}" << false;
        // The address is taken once though it occurs twice in the line. The body is kept as text
        // even when it is not JSON, and then just its JSON form is absent.
        QTest::newRow("an error answer")
            << "Request <= [GET http://x/a] ERROR 500 headers[{accept: */*}] [GET http://x/a] code[500] data[oops]"
            << "<= GET http://x/a" << "500" << "{accept: */*}" << "oops" << "{\"accept\":\"*/*\"}" << "none" << true;
        // The body runs to the last closing bracket, unlike the headers. Cut at the first one, it
        // would end as [1,[2 and no longer be JSON.
        QTest::newRow("a body with brackets inside")
            << "Request <= [GET http://x/a] code[200] headers[{}] data[[1,[2]]]" << "<= GET http://x/a" << "200" << "{}"
            << "[1,[2]]" << "{}" << "[1,[2]]" << false;
        // Nothing can be split here, so the address and body stay empty and the optional fields
        // absent. The word data in the text does not count as a body.
        QTest::newRow("no closing bracket anywhere") << "Request <= [GET http://x/a data" << "" << "none" << "none"
                                                     << "" << "none" << "none" << false;
    }

    void requestLines()
    {
        QFETCH(QString, displayText);
        QFETCH(QString, data);
        QFETCH(QString, dataJson);
        LogItem item;
        item.displayText = displayText;
        // The parser fills the item in place and returns a value only to report a problem.
        const auto problem = RequestLine::parse(item);
        // A problem is expected exactly when the text has no closing bracket at all, where indexOf
        // gives -1. In the table that is the last row; the others must parse without one.
        QCOMPARE(problem.has_value(), displayText.indexOf(QLatin1Char(']')) < 0);
        QTEST(item.url, "url");
        QTEST(textOrNone(item.code), "code");
        QTEST(textOrNone(item.headers), "headers");
        QTEST(jsonOrNone(item.headersJson), "headersJson");
        QCOMPARE(item.data, data);
        QCOMPARE(jsonOrNone(item.dataJson), dataJson);
        QTEST(item.hasError(), "hasError");
    }

    void mapTextsReadAsJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("json");
        QTest::newRow("JSON") << "{\"a\":1}" << "{\"a\":1}";
        // Bare keys and values are both read as strings, so b becomes "b".
        QTest::newRow("a map's plain form") << "{a: b, c: d}" << "{\"a\":\"b\",\"c\":\"d\"}";
        QTest::newRow("neither") << "not json" << "none";
        // The largest double is about 1.8e308, so 1e400 has no finite value and the text counts as
        // not JSON.
        QTest::newRow("a number too large") << "1e400" << "none";
    }

    void mapTextsReadAsJson()
    {
        QFETCH(QString, text);
        QTEST(jsonOrNone(RequestLine::tryParseJson(text)), "json");
        // An absent text must give an absent result. This does not depend on the row and simply
        // repeats with each.
        QCOMPARE(jsonOrNone(RequestLine::tryParseJson(std::nullopt)), QStringLiteral("none"));
    }

    // The run's lines newest first; with a log file its lines after a heading, newest first; the
    // closing heading last.
    void theWholeList()
    {
        // The ring is passed oldest first, while the list is expected newest first, so second
        // lands at index 0.
        const QStringList ring{QStringLiteral("2025-03-14 09:00:01.000001 [I] first"),
                               QStringLiteral("2025-03-14 09:00:02.000001 [I] second")};
        // The last two arguments are the limits shown in the headings: 500 for the file, 1000 for
        // the run. The size is two lines plus the closing heading.
        const auto withoutFile = LogItems::buildList(ring, std::nullopt, 500, 1000);
        QCOMPARE(withoutFile.size(), 3);
        QCOMPARE(withoutFile.at(0).displayText, QStringLiteral("second"));
        QCOMPARE(withoutFile.at(2).kind, LogItem::Kind::Title);
        QCOMPARE(withoutFile.at(2).displayText, QStringLiteral("Logs End\nLines count[2]\nMax Cash Size[1000]"));

        const QStringList file{QStringLiteral("2025-03-13 18:00:00.000001 [E] old one"),
                               QStringLiteral("2025-03-13 18:00:01.000001 [I] old two")};
        const auto withFile = LogItems::buildList(ring, file, 500, 1000);
        // Two lines of the run, the file's heading, its two lines and the closing heading make
        // six.
        QCOMPARE(withFile.size(), 6);
        QCOMPARE(withFile.at(2).displayText, QStringLiteral("Old session logs\nLines count[2]\nMax Cash Size[500]"));
        QCOMPARE(withFile.at(3).displayText, QStringLiteral("old two"));
        QVERIFY(withFile.at(3).isOldSession && withFile.at(4).isOldSession && !withFile.at(0).isOldSession);
        QVERIFY(withFile.at(4).isError());
        // The closing count takes in the file's heading but not itself: 2 + 1 + 2 = 5.
        QCOMPARE(withFile.at(5).displayText, QStringLiteral("Logs End\nLines count[5]\nMax Cash Size[1000]"));
        // An empty log file: no heading for it.
        QCOMPARE(LogItems::buildList(ring, QStringList(), 500, 1000).size(), 3);
    }

    // Chips and search: (tap, long press, search) steps against the lines shown.
    void filters_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("shown");
        // These texts must stay the same as the list built in the test method below, or the rows
        // that expect every line will fail.
        const QStringList all{"Request <= a", "ToolsStorage get", "other"};
        // Keywords are offered with capitals, but the filter lists hold them in lower case.
        QTest::newRow("the default request filter") << QStringList{"add:Request"} << QStringList{"request"}
                                                    << QStringList{} << QStringList{"Request <= a"};
        QTest::newRow("tapping it again removes it") << QStringList{"add:Request", "tap:Request"} << QStringList{}
                                                     << QStringList{} << all;
        // Current filters widen each other: a line is shown if it matches either of them.
        QTest::newRow("two current filters") << QStringList{"tap:Request", "tap:ToolsStorage"}
                                             << QStringList{"request", "toolsstorage"} << QStringList{}
                                             << QStringList{"Request <= a", "ToolsStorage get"};
        // Disabling works the other way round: lines that match are hidden and the rest stay.
        QTest::newRow("long press disables") << QStringList{"long:Request"} << QStringList{} << QStringList{"request"}
                                             << QStringList{"ToolsStorage get", "other"};
        QTest::newRow("a disabled filter is not added") << QStringList{"long:Request", "add:Request"} << QStringList{}
                                                        << QStringList{"request"}
                                                        << QStringList{"ToolsStorage get", "other"};
        QTest::newRow("a tap on a disabled one frees it") << QStringList{"long:Request", "tap:Request"}
                                                          << QStringList{} << QStringList{} << all;
        QTest::newRow("a keyword not offered brings the first") << QStringList{"tap:Unknown"} << QStringList{"request"}
                                                                << QStringList{} << QStringList{"Request <= a"};
        // The empty text is contained in any line, so as a current filter it hides nothing, and as
        // a disabled one in the next row it hides everything.
        QTest::newRow("the empty keyword shows every line") << QStringList{"tap:"} << QStringList{""} << QStringList{}
                                                            << all;
        QTest::newRow("the empty keyword disabled hides every line") << QStringList{"long:"} << QStringList{}
                                                                     << QStringList{""} << QStringList{};
        QTest::newRow("search in any case") << QStringList{"search:STORAGE"} << QStringList{} << QStringList{}
                                            << QStringList{"ToolsStorage get"};
    }

    void filters()
    {
        QFETCH(QStringList, steps);
        // Order matters: a tap on a keyword that is not offered falls back to the first entry,
        // which is why the unknown keyword brings request.
        LogFilters filters({QStringLiteral("Request"), QStringLiteral("ToolsStorage"), QString()});
        for (const QString &step : steps) {
            const QString action = step.section(QLatin1Char(':'), 0, 0);
            // Everything after the first colon is the keyword, so "tap:" yields an empty one.
            const QString keyword = step.section(QLatin1Char(':'), 1);
            if (action == QLatin1String("add")) {
                filters.addCurrentFilter(keyword);
            } else if (action == QLatin1String("tap")) {
                filters.onFilterTap(keyword);
            } else if (action == QLatin1String("long")) {
                filters.onFilterLongTap(keyword);
            } else {
                // Any other action word ends up as a search, so a new kind of step needs its own
                // branch before this one.
                filters.setSearchText(keyword);
            }
        }
        QTEST(filters.currentFilters(), "current");
        QTEST(filters.disabledFilters(), "disabled");
        QTEST(shownTexts(filters, items({"Request <= a", "ToolsStorage get", "other"})), "shown");
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, and it must follow the class definition.
GS_TEST_MAIN(TestLogViewer)
#include "test_log_viewer.moc"
