/*
 * Tests how JSON put into a DebugPayload becomes a tree of DebugValue, and what is shown and
 * exported from that tree under a search. Two sets of helpers turn results into short strings, so
 * expectations can be written as lists: describe() prints a tree, describeRows() prints the rows
 * of DebugDataRows::build() with flags for opening and colours. samplePayload() is the shared
 * input of the row, box and export tests. Its item order and nesting fix the paths and row numbers
 * they expect, so a change to it means changing those expectations too.
 */
#include "support/debug/debug_data_rows.h"
#include "support/debug/debug_payload.h"
#include "test_main.h"

#include <QtTest>

namespace {

// An item's values as lines: "key: value" for simple values, "title" for lists with their
// children indented by two spaces.
void describe(const DebugValue &value, int depth, QStringList &lines)
{
    // The indent comes from the depth alone, so a child of a top-level list starts with two spaces
    // and its own child with four.
    const QString indent(depth * 2, QLatin1Char(' '));
    if (!value.isList()) {
        lines.append(indent + value.key() + QStringLiteral(": ") + value.value());
        return;
    }
    lines.append(indent + value.title());
    for (const DebugValue &child : value.children()) {
        describe(child, depth + 1, lines);
    }
}

// Prints the item's values from depth 0. The item's own name is left out, which is why
// putBuildsTheValueTree() compares it separately.
QStringList describe(const DebugItem &item)
{
    QStringList lines;
    for (const DebugValue &value : item.values) {
        describe(value, 0, lines);
    }
    return lines;
}

// Paths of opened lists count from 0 in this payload: "1/0" is the second item, context, and its
// first value, order; "1/0/1" is items inside order; "1/0/1/0" is the first element, items_1.
DebugPayload samplePayload()
{
    DebugPayload payload(QStringLiteral("ScreenHomeState"));
    payload.put(QStringLiteral("terminalId"), Json("T-17"));
    payload.put(QStringLiteral("context"), Json::parse(R"({"order":{"number":"147","items":[{"name":"Latte"}]},"is_paid":false})"));
    payload.put(QStringLiteral("ids"), Json::parse("[1, 2]"));
    return payload;
}

// The rows in short: "<depth><kind> <text>" with "+" for an opened list, "*" for a row drawn on
// the red match background, "!" for a name drawn in red (a match further in), and the marked
// parts in [brackets]; kept spaces read as spaces.
QStringList describeRows(const QList<DebugDataRow> &rows)
{
    QStringList lines;
    for (const DebugDataRow &row : rows) {
        QString text = row.richText;
        text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        // A marked part is recognised by the exact text of its span. If the builder changes the
        // colour or the spelling of the style, the raw span stays in the output and the comparison
        // fails.
        text.replace(QRegularExpression(QStringLiteral("<span style=\"background-color:#f44336\">([^<]*)</span>")),
                     QStringLiteral("[\\1]"));
        const QString kind = row.kind == DebugDataRow::Kind::Name ? QStringLiteral("N")
            : row.kind == DebugDataRow::Kind::ListTitle          ? QStringLiteral("L")
                                                                 : QStringLiteral("S");
        QString flags;
        if (row.opened) {
            flags += QLatin1Char('+');
        }
        if (row.background.alpha() > 0) {
            flags += QLatin1Char('*');
        }
        // White is the normal colour of a name, so any other colour counts as the red one. The
        // flag is set on Name rows only.
        if (row.kind == DebugDataRow::Kind::Name && row.textColor != QColor(Qt::white)) {
            flags += QLatin1Char('!');
        }
        // For example, "0N*! context" is a name at depth 0 with a match background and a coloured
        // text.
        lines.append(QString::number(row.depth) + kind + flags + QLatin1Char(' ') + text);
    }
    return lines;
}

} // namespace

class TestDebugPayload : public QObject {
    Q_OBJECT

private slots:
    void putBuildsTheValueTree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("expected");

        // List elements have no keys of their own, so they take the list's name and a number
        // counted from 1.
        QTest::newRow("list") << "ids" << "[1, 2]" << QStringList{"ids_1: 1", "ids_2: 2"};
        QTest::newRow("null") << "context" << "null" << QStringList{"context: null"};
        QTest::newRow("string without quotes") << "terminalId" << R"("T-17")" << QStringList{"terminalId: T-17"};
        QTest::newRow("bool and number") << "flags" << R"({"paid":true,"sum":"12.50","n":3})"
                                         << QStringList{"paid: true", "sum: 12.50", "n: 3"};
        // A title is the key, two spaces and the number of children, in braces for a map and in
        // brackets for a list. The outermost map gets no title: its members become the item's
        // values directly.
        QTest::newRow("nested map") << "context" << R"({"order":{"a":1,"b":[true]}})"
                                    << QStringList{"order  { 2 }", "  a: 1", "  b  [ 1 ]", "    b_1: true"};
        // An empty list still makes an item, only one without values, whereas null makes one line.
        QTest::newRow("empty list") << "items" << "[]" << QStringList{};
        QTest::newRow("list of maps") << "lines" << R"([{"name":"Latte"}])"
                                      << QStringList{"lines_1  { 1 }", "  name: Latte"};
        // Secrets never enter the tree: nested keys and an item named like one.
        QTest::newRow("nested secret") << "config" << R"({"settings_pin":"4321","name":"Bar"})"
                                       << QStringList{"settings_pin: ***", "name: Bar"};
        QTest::newRow("secret item") << "access_token" << R"("eyJhbGciOi")" << QStringList{"access_token: ***"};
    }

    void putBuildsTheValueTree()
    {
        QFETCH(QString, name);
        QFETCH(QString, json);
        QFETCH(QStringList, expected);
        DebugPayload payload;
        payload.put(name, Json::parse(json.toStdString()));
        // One put() makes one item, however many values the JSON holds.
        QCOMPARE(payload.getItems().size(), 1);
        QCOMPARE(payload.getItems().first().name, name);
        QCOMPARE(describe(payload.getItems().first()), expected);
    }

    void putReplacesAnItemInItsPlace()
    {
        DebugPayload payload = samplePayload();
        payload.put(QStringLiteral("context"), Json(nullptr));
        QCOMPARE(payload.getItems().size(), 3);
        // Index 1 is the place context had before; removing the item and appending it anew would
        // leave it at index 2.
        QCOMPARE(payload.getItems()[1].name, QStringLiteral("context"));
        QCOMPARE(describe(payload.getItems()[1]), QStringList{"context: null"});
    }

    void containsTextSearchesKeysValuesAndDescendants_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("expected");

        QTest::newRow("empty search") << "" << true;
        // The key is written "order", so the search has to ignore case.
        QTest::newRow("title") << "ORDER" << true;
        QTest::newRow("deep key") << "NAME" << true;
        QTest::newRow("deep value") << "latte" << true;
        QTest::newRow("absent") << "cappuccino" << false;
    }

    void containsTextSearchesKeysValuesAndDescendants()
    {
        QFETCH(QString, search);
        QFETCH(bool, expected);
        // parseValue() gives the tree without a payload around it. Latte lies three levels below
        // order: items, items_1, name.
        const DebugValue order = DebugPayload::parseValue(
            QStringLiteral("order"), Json::parse(R"({"items":[{"name":"Latte"}]})"));
        QCOMPARE(order.containsText(search), expected);
    }

    void treeRowsFollowSearchAndOpenedLists_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("expected");

        // An item's values show without anything being opened; only the lists among them start
        // closed.
        QTest::newRow("closed") << "" << QStringList{}
                                << QStringList{"0N terminalId", "0S terminalId: T-17", "0N context",
                                               "0L order  { 2 }", "0S is_paid: false", "0N ids", "0S ids_1: 1",
                                               "0S ids_2: 2"};
        // Opening order puts its two children one level deeper. The list items inside it stays
        // closed, since its own path "1/0/1" is not in the set.
        QTest::newRow("map opened") << "" << QStringList{"1/0"}
                                    << QStringList{"0N terminalId", "0S terminalId: T-17", "0N context",
                                                   "0L+ order  { 2 }", "1S number: 147", "1L items  [ 1 ]",
                                                   "0S is_paid: false", "0N ids", "0S ids_1: 1", "0S ids_2: 2"};
        // A key only inside a closed map marks its item and the map's title; the map stays closed.
        QTest::newRow("match inside a closed map") << "latte" << QStringList{}
                                                   << QStringList{"0N terminalId", "0S terminalId: T-17",
                                                                  "0N*! context", "0L* order  { 2 }",
                                                                  "0S is_paid: false", "0N ids", "0S ids_1: 1",
                                                                  "0S ids_2: 2"};
        // Marks keep the letters as written, so ID gives [Id] in terminalId. The name context is
        // coloured without a mark because the match is further in, in is_paid; order holds no
        // match and stays plain.
        QTest::newRow("marks in names and values") << "ID" << QStringList{}
                                                   << QStringList{"0N* terminal[Id]", "0S terminal[Id]: T-17",
                                                                  "0N*! context", "0L order  { 2 }",
                                                                  "0S is_pa[id]: false", "0N* [id]s",
                                                                  "0S [id]s_1: 1", "0S [id]s_2: 2"};
        // Each opened list on the way to the match keeps its background, but the mark itself
        // appears only on the value that holds the text.
        QTest::newRow("nested lists opened") << "latte" << QStringList{"1/0", "1/0/1", "1/0/1/0"}
                                             << QStringList{"0N terminalId", "0S terminalId: T-17",
                                                            "0N*! context", "0L+* order  { 2 }",
                                                            "1S number: 147", "1L+* items  [ 1 ]",
                                                            "2L+* items_1  { 1 }", "3S name: [Latte]",
                                                            "0S is_paid: false", "0N ids", "0S ids_1: 1",
                                                            "0S ids_2: 2"};
    }

    void treeRowsFollowSearchAndOpenedLists()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, expected);
        const QList<DebugDataRow> rows =
            DebugDataRows::build(samplePayload(), search, QSet<QString>(opened.begin(), opened.end()));
        QCOMPARE(describeRows(rows), expected);
    }

    // Each opened list draws its box: the first row inside opens it, the last closes every box
    // that ends there.
    void openedListsDrawTheirBoxes()
    {
        const QList<DebugDataRow> rows =
            DebugDataRows::build(samplePayload(), QString(), {QStringLiteral("1/0"), QStringLiteral("1/0/1"),
                                                              QStringLiteral("1/0/1/0")});
        QStringList boxes;
        for (const DebugDataRow &row : rows) {
            // closesBoxes is a count, written here as that many closing brackets.
            boxes.append(QStringLiteral("%1%2").arg(row.opensBox ? "(" : "").arg(QString(row.closesBoxes, QLatin1Char(')'))));
        }
        // Row 4 (number) opens the box of order, row 6 (items_1) that of items, and row 7 (name)
        // that of items_1. Row 7 is also the last row in all three, so it closes three boxes:
        // "()))".
        QCOMPARE(boxes, (QStringList{"", "", "", "", "(", "", "(", "()))", "", "", "", ""}));
        // The title's two spaces survive rich text.
        QCOMPARE(rows.at(3).richText, QStringLiteral("order&nbsp; { 2 }"));
        // Text is escaped.
        DebugPayload markup;
        markup.put(QStringLiteral("html"), Json("<b>&</b>"));
        // Row 0 is the item's name, so the value's text is in row 1.
        QCOMPARE(DebugDataRows::build(markup, QString(), {}).at(1).richText, QStringLiteral("html: &lt;b&gt;&amp;&lt;/b&gt;"));
    }

    void exportKeepsMatchingItemsAndLines_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");

        // Each block starts with a line break, and list titles get a colon. The export has no set
        // of opened lists, so it writes the whole depth.
        QTest::newRow("everything") << ""
                                    << "\nterminalId:\nterminalId: T-17"
                                       "\ncontext:\norder  { 2 }:\nnumber: 147\nitems  [ 1 ]:\nitems_1  { 1 }:\nname: Latte"
                                       "\nis_paid: false"
                                       "\nids:\nids_1: 1\nids_2: 2";
        // A value found deep inside: its item, the lists on the way, empty lines for the rest.
        QTest::newRow("deep value") << "latte"
                                    << "\ncontext:\norder  { 2 }:\n\nitems  [ 1 ]:\nitems_1  { 1 }:\nname: Latte";
        // The item's name matches: every value is taken, but only matching lines are written.
        QTest::newRow("item name") << "ids" << "\nids:\nids_1: 1\nids_2: 2";
        // Only the value matches, yet the item's name is written above it.
        QTest::newRow("one simple value") << "t-17" << "\nterminalId:\nterminalId: T-17";
        QTest::newRow("nothing") << "cappuccino" << "";
    }

    void exportKeepsMatchingItemsAndLines()
    {
        QFETCH(QString, search);
        QFETCH(QString, expected);
        // In the "deep value" row the blank line stands for number, which sits beside the match
        // inside order; is_paid, a separate value of the item, leaves no line at all.
        QCOMPARE(samplePayload().toFilteredText(search), expected);
    }
};

GS_TEST_GUILESS_MAIN(TestDebugPayload)
#include "test_debug_payload.moc"
