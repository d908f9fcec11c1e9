/*
 * Checks how a text key becomes the text on screen. A non-empty text of the build configuration
 * comes first, then the row of the translation table, then the default built into AppTranslates.
 * The tests that need services create a TestEnvironment, call registerTranslations to read a
 * table, and then apply a build configuration if the case has one; that order is needed because
 * each step builds on the services of the one before. Upper-casing by the design and the Russian
 * plural forms are checked on top of that. Texts with invisible characters are spelled with
 * escapes, so that a lost no-break space or line separator shows up.
 */
#include "core/app_translates.h"
#include "quorel/translate/translate.h"
#include "quorel/translate/translator_service.h"
#include "design_fixture.h"
#include "support/di/service_registry.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
// The program's wiring with the translation table at `tablePath` (the shipped one when empty)
// read.
void registerTranslations(const QString &tablePath = {})
{
    // The order matters: the program's wiring first, then the TranslatorService with the test's
    // path over it, and only then init, which reads the table.
    wireProgramOnce();
    // The path is captured by value, because the factory runs when the service is first asked for
    // and stays in the registry after this function has returned.
    ServiceRegistry::instance().registerLazySingleton<TranslatorService>(
        [tablePath] { return std::make_shared<TranslatorService>(tablePath); });
    // init is a coroutine; waitFor runs the event loop until it is done, so callers find the table
    // already read.
    QCoro::waitFor(di::get<Translate>()->init());
}
} // namespace

class TestAppTranslates : public QObject {
    Q_OBJECT

private slots:
    void defaultTexts_data()
    {
        QTest::addColumn<AppTranslates::Key>("key");
        QTest::addColumn<QString>("text");
        // The %s placeholders are part of the stored text and come back unfilled.
        QTest::newRow("no-break space") << AppTranslates::connectConfirmMessage
                                        << u"Вы хотите подключить терминал в\u00A0ресторане %s?"_qs;
        QTest::newRow("line separator") << AppTranslates::connectSuccessMessage
                                        << u"Терминал №%s\u2028в ресторане %s"_qs;
        QTest::newRow("line break and no-break space") << AppTranslates::connectSuccessTitle
                                                       << u"Вы подключены\nк\u00A0терминалу"_qs;
        QTest::newRow("line break and en dash") << AppTranslates::dialogConnectMessage
                                                << u"Введите код, либо воспользуйтесь\nсканером QR\u2013кода"_qs;
        QTest::newRow("title with line separator") << AppTranslates::dialogConnectTitle
                                                   << u"Подключить\u2028терминал"_qs;
        QTest::newRow("recommendations") << AppTranslates::recommendationsTitle << u"Рекомендуем\nпопробовать"_qs;
        QTest::newRow("greeting") << AppTranslates::profileGreeting << u"Привет,"_qs;
    }

    void defaultTexts()
    {
        QFETCH(AppTranslates::Key, key);
        QTEST(AppTranslates::defaultText(key), "text");
    }

    void namesRoundTrip()
    {
        // Walks the keys by number, which relies on them running from 0 to KeyCount without gaps.
        // KeyCount is no key itself: fromName returns it for a name it does not know.
        for (int i = 0; i < AppTranslates::KeyCount; ++i) {
            const auto key = AppTranslates::Key(i);
            QCOMPARE(AppTranslates::fromName(AppTranslates::name(key)), key);
        }
        QCOMPARE(AppTranslates::fromName(u"noSuchKey"_qs), AppTranslates::KeyCount);
    }

    void withoutServicesTheDefaultIsShown()
    {
        // registerTranslations is deliberately not called here, so toString has to manage without
        // a table or a configuration.
        TestEnvironment env;
        QCOMPARE(AppTranslates::toString(AppTranslates::alertAccept), u"Понятно"_qs);
    }

    void tableTextWinsOverTheDefault_data()
    {
        QTest::addColumn<AppTranslates::Key>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("text without the carriage return") << AppTranslates::alertAccept << u"Ясно"_qs;
        // In the table an empty text counts as an answer and hides the default. The build
        // configuration below treats an empty text the other way, as no answer.
        QTest::newRow("an empty table text is shown empty") << AppTranslates::alertError << QString();
        QTest::newRow("a row without its column is an empty text") << AppTranslates::profileGreeting << QString();
        // alertRepeat has no row in this table, which buildConfigurationFallsThroughToTheDefault
        // relies on too.
        QTest::newRow("a key the table lacks keeps its default") << AppTranslates::alertRepeat << u"Повторить"_qs;
    }

    void tableTextWinsOverTheDefault()
    {
        QFETCH(AppTranslates::Key, key);
        TestEnvironment env;
        registerTranslations(testDataPath(u"texts/translate_crlf.txt"_qs));
        QTEST(AppTranslates::toString(key), "text");
    }

    void buildConfigurationLayer_data()
    {
        QTest::addColumn<QString>("textsModel");
        QTest::addColumn<QString>("expected");
        // The table of the test gives alertAccept "Ясно"; the default is "Понятно".
        QTest::newRow("a string wins") << R"({"alertAccept":"Принято"})" << u"Принято"_qs;
        QTest::newRow("an object's ru entry wins") << R"({"alertAccept":{"ru":"Ок","en":"OK"}})" << u"Ок"_qs;
        // Empty means "not set" at this layer, so the table's text shows instead of a blank.
        QTest::newRow("an empty string falls through to the table") << R"({"alertAccept":""})" << u"Ясно"_qs;
        QTest::newRow("an empty ru entry falls through") << R"({"alertAccept":{"ru":""}})" << u"Ясно"_qs;
        // Only the ru entry of an object is looked at; an English text alone does not replace the
        // Russian one of the table.
        QTest::newRow("an object without ru falls through") << R"({"alertAccept":{"en":"OK"}})" << u"Ясно"_qs;
        QTest::newRow("another key changes nothing") << R"({"alertError":"Сбой"})" << u"Ясно"_qs;
        QTest::newRow("no texts") << "{}" << u"Ясно"_qs;
    }

    void buildConfigurationLayer()
    {
        QFETCH(QString, textsModel);
        TestEnvironment env;
        registerTranslations(testDataPath(u"texts/translate_crlf.txt"_qs));
        // The first argument is the design, left empty here; the second holds the texts.
        applyBuildConfig(Json::object(), JsonText::parse(textsModel));
        QTEST(AppTranslates::toString(AppTranslates::alertAccept), "expected");
    }

    void buildConfigurationFallsThroughToTheDefault()
    {
        TestEnvironment env;
        registerTranslations(testDataPath(u"texts/translate_crlf.txt"_qs));
        // Both upper layers give nothing: the configuration's text is empty and the table has no
        // alertRepeat row. What remains is the default.
        applyBuildConfig(Json::object(), JsonText::parse(QString::fromUtf8(R"({"alertRepeat":""})")));
        QCOMPARE(AppTranslates::toString(AppTranslates::alertRepeat), u"Повторить"_qs);
    }

    void textsFollowALaterBuildConfiguration()
    {
        TestEnvironment env;
        registerTranslations();
        // The service exists, but no configuration was loaded yet: the table answers.
        QVERIFY(!di::get<ServiceQuorelBuildConfig>()->hasBuildConfig());
        QCOMPARE(AppTranslates::toString(AppTranslates::orderTitle), u"Заказ"_qs);
        // Two configurations are applied in turn to one environment. A toString that remembered
        // its first answer would still show the earlier title after the second.
        applyBuildConfig(Json::object(), JsonText::parse(QString::fromUtf8(R"({"orderTitle":"Ваш заказ"})")));
        QCOMPARE(AppTranslates::toString(AppTranslates::orderTitle), u"Ваш заказ"_qs);
        applyBuildConfig(Json::object(), JsonText::parse(QString::fromUtf8(R"({"orderTitle":"Чек"})")));
        QCOMPARE(AppTranslates::toString(AppTranslates::orderTitle), u"Чек"_qs);
    }

    void upperCaseByTheDesign_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<AppTranslates::Key>("key");
        QTest::addColumn<QString>("expected");
        // An empty design means capitals are on. U+2028, U+00A0 and the line break have no upper
        // case and must come through in their places.
        QTest::newRow("caps by default, line separator kept") << "{}" << AppTranslates::dialogConnectTitle
                                                              << u"ПОДКЛЮЧИТЬ\u2028ТЕРМИНАЛ"_qs;
        QTest::newRow("caps by default, line break and no-break space kept")
            << "{}" << AppTranslates::connectSuccessTitle << u"ВЫ ПОДКЛЮЧЕНЫ\nК\u00A0ТЕРМИНАЛУ"_qs;
        // Only the design differs from the first row, so the change of case comes from the caps
        // setting alone.
        QTest::newRow("caps off") << R"({"caps":"off"})" << AppTranslates::dialogConnectTitle
                                  << u"Подключить\u2028терминал"_qs;
    }

    void upperCaseByTheDesign()
    {
        QFETCH(QString, design);
        QFETCH(AppTranslates::Key, key);
        TestEnvironment env;
        registerTranslations();
        applyBuildConfig(JsonText::parse(design));
        QTEST(AppTranslates::toUpperCaseIfDefault(key), "expected");
    }

    void resolvedTextKeepsItsCase()
    {
        TestEnvironment env;
        registerTranslations();
        // The default design asks for capitals, yet toString leaves the case alone; only
        // toUpperCaseIfDefault applies the setting.
        applyBuildConfig();
        QCOMPARE(AppTranslates::toString(AppTranslates::orderModifiersTitle), u"Добавки"_qs);
    }

    void missingTableFailsInit()
    {
        TestEnvironment env;
        // Built by hand and not through the registry, so the bad path touches no other service.
        Translate translate(std::make_shared<TranslatorService>(u"/nonexistent/translate.txt"_qs));
        bool failed = false;
        // The lambda is a coroutine that is called at once. Its closure is a temporary that lives
        // to the end of this statement, and waitFor returns only when the coroutine has finished,
        // so the captured references stay valid throughout.
        QCoro::waitFor([&]() -> QCoro::Task<> {
            // The exception is caught inside the coroutine, around the co_await that rethrows it.
            // Any other type than std::runtime_error would not count as the expected failure.
            try {
                co_await translate.init();
            } catch (const std::runtime_error &) {
                failed = true;
            }
        }());
        QVERIFY(failed);
        // A failed init leaves no rows behind.
        QCOMPARE(translate.size(), 0);
    }

    void plural_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("form");
        QTest::newRow("0 is zero") << 0.0 << "zero";
        QTest::newRow("1 is one") << 1.0 << "one";
        // Only exactly 2 takes the "two" form; 22 and 1002 below are "few".
        QTest::newRow("2 is two") << 2.0 << "two";
        QTest::newRow("3 is few") << 3.0 << "few";
        QTest::newRow("4 is few") << 4.0 << "few";
        QTest::newRow("5 is many") << 5.0 << "many";
        QTest::newRow("10 is many") << 10.0 << "many";
        // 11 to 14 are "many" although their last digits are 1 to 4. The last two digits decide,
        // so 111 and 112 are "many" as well, while 21 and 101 are "one".
        QTest::newRow("11 is many") << 11.0 << "many";
        QTest::newRow("12 is many") << 12.0 << "many";
        QTest::newRow("14 is many") << 14.0 << "many";
        QTest::newRow("21 is one") << 21.0 << "one";
        QTest::newRow("22 is few") << 22.0 << "few";
        QTest::newRow("25 is many") << 25.0 << "many";
        QTest::newRow("101 is one") << 101.0 << "one";
        QTest::newRow("111 is many") << 111.0 << "many";
        QTest::newRow("112 is many") << 112.0 << "many";
        QTest::newRow("1002 is few") << 1002.0 << "few";
        // Any fraction is "other", whatever its whole part: 1.5 is not "one".
        QTest::newRow("1.5 is other") << 1.5 << "other";
        QTest::newRow("0.5 is other") << 0.5 << "other";
        // The sign is dropped before the form is chosen, so -3 goes the way of 3.
        QTest::newRow("-1 is one by its magnitude") << -1.0 << "one";
        QTest::newRow("-3 is few") << -3.0 << "few";
    }

    void plural()
    {
        QFETCH(double, count);
        // Each form is passed its own name as the word, so the result tells which one was picked.
        // The arguments stand in alphabetical order of the forms, and a swapped pair would fail
        // the rows above.
        QTEST(AppTranslates::plural(count, u"few"_qs, u"many"_qs, u"one"_qs, u"other"_qs, u"two"_qs, u"zero"_qs),
              "form");
    }

    void pluralBonus_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("word");
        // addRow formats the row's name from the count, so a failure names the number. Zero shares
        // its word with the "many" counts.
        for (double count : {0.0, 5.0, 11.0, 12.0, 13.0, 14.0, 25.0, 111.0, 120.0}) {
            QTest::addRow("%g", count) << count << u"Баллов"_qs;
        }
        for (double count : {1.0, 21.0, 101.0}) {
            QTest::addRow("%g", count) << count << u"Балл"_qs;
        }
        // 2 is listed with 3, 4 and 22: the separate "two" form carries the same word as "few"
        // here.
        for (double count : {2.0, 3.0, 4.0, 22.0}) {
            QTest::addRow("%g", count) << count << u"Балла"_qs;
        }
        // A fraction takes the same word as "many".
        QTest::newRow("fraction") << 2.5 << u"Баллов"_qs;
    }

    void pluralBonus()
    {
        QFETCH(double, count);
        TestEnvironment env;
        registerTranslations();
        QTEST(AppTranslates::pluralBonus(count), "word");
    }
};

GS_TEST_GUILESS_MAIN(TestAppTranslates)
#include "test_app_translates.moc"
