/*
 * Checks the reading of the tab-separated translation table, from raw text to lookups. Handwritten
 * tables go through TranslatorService::parse and are compared row by row. The shipped table is
 * then read and held against the defaults of AppTranslates, so the two cannot drift apart
 * unnoticed. Last, Translate is checked as the layer that keeps one language of the table and
 * answers nothing until init has run.
 */
#include "core/app_translates.h"
#include "quorel/translate/translate.h"
#include "quorel/translate/translator_service.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using Texts = QMap<QString, QString>;

// Lets a list of rows travel through addColumn and QFETCH, which store values as QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<TranslateRow>)

namespace {
// Builds an expected row. Without texts the map is empty, which is not the same as a language
// present with an empty text.
TranslateRow row(const QString &key, Texts texts = {})
{
    return TranslateRow{key, texts};
}
} // namespace

class TestTranslationTable : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<TranslateRow>>("rows");

        QTest::newRow("header in capitals ending in a carriage return")
            << u"Ключ\tRU\r\nalertAccept\tХорошо\r\n"_qs
            << QList{row("alertAccept", {{"ru", u"Хорошо"_qs}})};
        QTest::newRow("two languages")
            << u"Ключ\tru\ten\nalertError\tОшибка\tError\n"_qs
            << QList{row("alertError", {{"ru", u"Ошибка"_qs}, {"en", "Error"}})};
        QTest::newRow("language names are trimmed and lower-cased")
            << u"Ключ\t  Ru \t EN\nk\ta\tb"_qs << QList{row("k", {{"ru", "a"}, {"en", "b"}})};
        QTest::newRow("backslash-n in a text is a line break")
            << u"Ключ\tru\nrecommendationsTitle\tРекомендуем\\nпопробовать"_qs
            << QList{row("recommendationsTitle", {{"ru", u"Рекомендуем\nпопробовать"_qs}})};
        QTest::newRow("line separator and no-break space are kept")
            << u"Ключ\tru\nk\tа\u2028б\u00A0в"_qs << QList{row("k", {{"ru", u"а\u2028б\u00A0в"_qs}})};
        // The text ends in two carriage returns. One belongs to the line ending and goes; the
        // other is part of the text and stays.
        QTest::newRow("only one final carriage return is removed")
            << u"Ключ\tru\nk\tтекст\r\r"_qs << QList{row("k", {{"ru", u"текст\r"_qs}})};
        QTest::newRow("blank key is skipped")
            << u"Ключ\tru\n \tпусто\n\tпусто\na\tА"_qs << QList{row("a", {{"ru", u"А"_qs}})};
        QTest::newRow("empty lines are skipped") << u"Ключ\tru\n\n\na\tА\n"_qs << QList{row("a", {{"ru", u"А"_qs}})};
        // The key loses blanks at its end and in its middle, so "alert Accept " still matches the
        // key name alertAccept.
        QTest::newRow("blanks inside the key are removed")
            << u"Ключ\tru\nalert Accept \tА"_qs << QList{row("alertAccept", {{"ru", u"А"_qs}})};
        // Row "a" lacks its en column and row "b" has no tab at all. Every language of the header
        // still gets an entry, with an empty text.
        QTest::newRow("fewer columns than languages give empty texts")
            << u"Ключ\tru\ten\na\tА\nb"_qs
            << QList{row("a", {{"ru", u"А"_qs}, {"en", ""}}), row("b", {{"ru", ""}, {"en", ""}})};
        QTest::newRow("an empty text is a text") << u"Ключ\tru\na\t"_qs << QList{row("a", {{"ru", ""}})};
        QTest::newRow("extra columns are ignored") << u"Ключ\tru\na\tА\tлишнее"_qs << QList{row("a", {{"ru", u"А"_qs}})};
        // The row is kept with its key, but with no header yet there is no language to file its
        // text under.
        QTest::newRow("rows before the first header get no texts")
            << u"a\tА\nКлюч\tru\nb\tБ"_qs << QList{row("a"), row("b", {{"ru", u"Б"_qs}})};
        // "Ключи" is taken as a header as well as "Ключ". Row "b" gets en only: the languages of
        // the first header are dropped, not added to.
        QTest::newRow("a later header replaces the earlier one")
            << u"Ключ\tru\na\tА\nКлючи\ten\nb\tB"_qs << QList{row("a", {{"ru", u"А"_qs}}), row("b", {{"en", "B"}})};
        // With the mark left on, the first cell would not equal "Ключ", the header would pass for
        // a row, and "a" would get no texts.
        QTest::newRow("a byte order mark does not hide the header")
            << u"\uFEFFКлюч\tru\na\tА"_qs << QList{row("a", {{"ru", u"А"_qs}})};
        QTest::newRow("a header without languages") << u"Ключ\na\tА"_qs << QList{row("a")};
        QTest::newRow("empty table") << QString() << QList<TranslateRow>{};
    }

    void parse()
    {
        QFETCH(QString, table);
        QFETCH(QList<TranslateRow>, rows);
        const ReadTranslateFileResult result = TranslatorService::parse(table);
        // The sizes are compared first, because a failed QCOMPARE leaves the function and so keeps
        // the loop from indexing past a shorter result.
        QCOMPARE(result.rows.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(result.rows[i].key, rows[i].key);
            QCOMPARE(result.rows[i].texts, rows[i].texts);
        }
    }

    void shippedTableGivesEveryKeyItsDefault()
    {
        TestEnvironment env;
        const auto rows = TranslatorService().readTranslate().rows;
        QStringList keys;
        for (const TranslateRow &row : rows) {
            const AppTranslates::Key key = AppTranslates::fromName(row.key);
            // An unknown name gives KeyCount, which has no default text, so the test stops here
            // before asking for one.
            QVERIFY2(key != AppTranslates::KeyCount, qPrintable(u"unknown key "_qs + row.key));
            QCOMPARE(row.texts.value(u"ru"_qs), AppTranslates::defaultText(key));
            keys.append(row.key);
        }
        // The table holds each of the 47 text keys once.
        QCOMPARE(keys.size(), 47);
        // As many different keys as rows means no key appears twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 47);
    }

    void translateKeepsTheConfiguredLanguage()
    {
        TestEnvironment env;
        // One service serves both Translate objects; the language is chosen in Translate, not
        // while reading.
        const auto table = std::make_shared<TranslatorService>();
        Translate english(table, u"en"_qs);
        QCoro::waitFor(english.init());
        // The shipped table has no English texts. init still succeeds, and each lookup is left to
        // the next layer instead of giving an empty text.
        QCOMPARE(english.size(), 0);
        QCOMPARE(english.getTranslate(u"alertAccept"_qs), std::nullopt);

        Translate russian(table);
        QCOMPARE(russian.language(), u"ru"_qs);
        // Asking before init is allowed and gives no text rather than an error.
        QCOMPARE(russian.getTranslate(u"alertAccept"_qs), std::nullopt);
        QCoro::waitFor(russian.init());
        QCOMPARE(russian.size(), 47);
        QCOMPARE(russian.getTranslate(u"dialogConnectTitle"_qs), std::optional(u"Подключить\u2028терминал"_qs));
        QCOMPARE(russian.getTranslate(u"unknownKey"_qs), std::nullopt);
    }
};

GS_TEST_GUILESS_MAIN(TestTranslationTable)
#include "test_translation_table.moc"
