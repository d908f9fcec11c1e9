/*
 * Checks how a build configuration is read from JSON, queried for texts and links, loaded from an
 * asset and fetched over HTTP. The model tests call fromJson and the link helpers directly. The
 * service tests first create a TestEnvironment, which gives them a log and a clock, then register
 * the services, and only then resolve them with di::get. Fetches run through fetchOutcome, mostly
 * by way of fetch, which turns a result or an exception into a short text that a data row can
 * state. Log lines are matched literally, so rewording a service's message breaks tests here.
 */
#include "../fakes/fake_config_server.h"
#include "quorel/models/build_config.h"
#include "quorel/models/build_config_fetch_error.h"
#include "quorel/tools/tools_design_image.h"
#include "quorel/tools/tools_links.h"
#include "configs/config_product.h"
#include "design_services.h"
#include "quorel_test_json.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace std::chrono_literals;

using quorel_test::parse;
using quorel_test::fixture;

namespace {

// The outcome of fetchFromBackEnd: "" when it returned (the configuration in `result`), else the
// kind of error. The error is caught inside a coroutine: QCoro::waitFor does not return when the
// awaited task throws.
QCoro::Task<QString> fetchOutcome(QCoro::Task<BuildConfig> fetching, BuildConfig *result)
{
    try {
        // The task is moved because a QCoro task cannot be copied. If it throws, control leaves
        // before the assignment below, so the caller's `result` keeps its old value.
        BuildConfig config = co_await std::move(fetching);
        if (result) {
            *result = config;
        }
        co_return QString();
    } catch (const BuildConfigFetchError &error) {
        // The text carries both status and message, for example "fetch 0: no answer within 30 s".
        // Status 0 marks a request that got no HTTP answer.
        co_return QStringLiteral("fetch %1: %2").arg(error.httpStatus()).arg(QString::fromStdString(error.what()));
    } catch (const JsonDecodeError &) {
        co_return QStringLiteral("decode");
    }
}

// Runs a fetch of the registered service to its end and returns its outcome, so the services must
// be registered before the call. waitFor blocks until the coroutine is done, which keeps the
// caller's `result` pointer valid for as long as the coroutine may write to it.
QString fetch(const QString &secret, const QString &url, BuildConfig *result = nullptr)
{
    QString outcome = QCoro::waitFor(
        fetchOutcome(di::get<ServiceQuorelBuildConfig>()->fetchFromBackEnd(secret, url), result));
    // Only the status of fetch errors: the message is the platform's.
    if (outcome.startsWith(QLatin1String("fetch "))) {
        // Keeps the part before the first colon: "fetch 404: some message" becomes "fetch 404".
        // The outcomes "" and "decode" do not start with "fetch " and pass through unchanged.
        outcome = outcome.section(QLatin1Char(':'), 0, 0);
    }
    return outcome;
}

} // namespace

// Qt Test calls the private slots in order of declaration and takes the rows of a slot `x` from
// `x_data`, so the two must be renamed together. Column names in QFETCH and QTEST must match those
// given to addColumn.
class TestBuildConfig : public QObject {
    Q_OBJECT

private slots:
    // A document without any key is accepted. Texts become empty strings, the optional
    // firebaseConfig has no value, and the design part stays an empty object: reading does not put
    // the default design in its place.
    void emptyDocument()
    {
        const BuildConfig config = BuildConfig::fromJson(Json::object());
        QCOMPARE(config.generalConfig.title, QString());
        QCOMPARE(config.generalConfig.miniappAuthUrl, QString());
        QCOMPARE(config.generalConfig.designConfig.toJson(), Json::object());
        QVERIFY(!config.generalConfig.firebaseConfig.has_value());
        QVERIFY(config.localizations.isEmpty());
        QCOMPARE(config.textsModel(), Json::object());
        // The four nullable keys are left out, every other key is written.
        QCOMPARE(config.toJson(), parse("{\"general_config\":{\"title\":\"\",\"slug\":\"\",\"icon\":\"\",\"icon_background_color\":\"\","
            "\"appstore_app_id\":\"\",\"google_play_app_id\":\"\",\"app_gallery_app_id\":\"\",\"intercom_app_id\":\"\","
            "\"intercom_ios_api_key\":\"\",\"intercom_android_api_key\":\"\",\"deep_link_schema\":\"\",\"vendor_version\":\"\","
            "\"miniapp_auth_url\":\"\",\"config\":{}},\"localizations\":[],\"texts_model\":{}}"));
    }

    void realisticDocumentRoundTrips()
    {
        const Json document = fixture(QStringLiteral("build_config_full.json"));
        const BuildConfig config = BuildConfig::fromJson(document);
        QCOMPARE(config.generalConfig.title, QStringLiteral("Кофейня «Зерно»"));
        // The arrow needs firebaseConfig to hold a value, so the fixture must keep that section.
        QCOMPARE(config.generalConfig.firebaseConfig->iosBundleId, QStringLiteral("ru.zerno.app"));
        QCOMPARE(config.generalConfig.googleServiceInfo, QStringLiteral("<plist/>"));
        QVERIFY(!config.generalConfig.agconnectServices.has_value());
        QCOMPARE(config.localizations.size(), 2);
        QCOMPARE(config.localizations[0].serverUrl, QStringLiteral("https://msk.zerno.example/"));
        QCOMPARE(config.localizations[0].brands.first().companyName, QStringLiteral("ООО Зерно"));
        // The second localization has no usable address of its own. Reading adds a closing slash
        // even then, which leaves just "/".
        QCOMPARE(config.localizations[1].serverUrl, QStringLiteral("/"));

        const Json written = config.toJson();
        // The design part is compared with DesignConfig's own output, not with the source text,
        // because reading normalises values: a preset colour "#010203" is written as "#ff010203".
        // The texts model below has no such step and must come back exactly as it was.
        QCOMPARE(written.at("general_config").at("config"), DesignConfig::fromJson(document.at("general_config").at("config")).toJson());
        QCOMPARE(written.at("texts_model"), document.at("texts_model"));
        QVERIFY(!written.at("general_config").contains("agconnect_services"));
        // The first pass may normalise; a second pass over its output must change nothing more.
        QCOMPARE(BuildConfig::fromJson(written).toJson(), written);
        // The log form hides the keys of other applications' services.
        QVERIFY(!config.toString().contains(QStringLiteral("ios_sdk-1111")));
        QVERIFY(!config.toString().contains(QStringLiteral("ch-pass-9f8e7d")));
    }

    // A server_url that was read ends in exactly one slash, so paths can be appended without
    // checking. An absent address and an empty one are treated alike and both give "/".
    void localizationServerUrl_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("serverUrl");
        QTest::newRow("slash added") << QByteArray("{\"server_url\":\"https://a.example\"}") << "https://a.example/";
        QTest::newRow("slash kept") << QByteArray("{\"server_url\":\"https://a.example/\"}") << "https://a.example/";
        QTest::newRow("absent") << QByteArray("{}") << "/";
        QTest::newRow("empty") << QByteArray(R"({"server_url":""})") << "/";
    }

    void localizationServerUrl()
    {
        QFETCH(QByteArray, json);
        QTEST(Localization::fromJson(parse(json)).serverUrl, "serverUrl");
    }

    // With no configuration given, the service hands out a blank localization. Its serverUrl is ""
    // and not "/", since the slash is added by Localization::fromJson, which is not involved here.
    void activeLocalizationIsEmpty()
    {
        const Localization localization = ServiceQuorelBaseUrl().getLocalization();
        QCOMPARE(localization.name, QString());
        QCOMPARE(localization.serverUrl, QString());
        QCOMPARE(localization.designConfig.toJson(), Json::object());
        QVERIFY(localization.brands.isEmpty());
        QVERIFY(localization.associatedDomains.isEmpty());
    }

    // `found` tells "no translation" apart from a translation that is an empty string. Where
    // `found` is false, the `text` column is not looked at.
    void getTranslate_data()
    {
        QTest::addColumn<QByteArray>("textsModel");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");
        QTest::newRow("string value") << QByteArray(R"({"orderTitle":"Ваш заказ"})") << "orderTitle" << true << "Ваш заказ";
        QTest::newRow("object with ru") << QByteArray(R"({"alertAccept":{"en":"OK","ru":"Хорошо"}})") << "alertAccept" << true
                                        << "Хорошо";
        // Only "ru" is consulted; the English text is not used as a fallback.
        QTest::newRow("object without ru") << QByteArray(R"({"alertAccept":{"en":"OK"}})") << "alertAccept" << false << "";
        // A null counts as an absent entry here, while a number in the same place makes reading
        // fail, as the rows of textsModelOfTheWrongShape show.
        QTest::newRow("ru null") << QByteArray(R"({"alertAccept":{"ru":null}})") << "alertAccept" << false << "";
        QTest::newRow("absent key") << QByteArray(R"({"orderTitle":"x"})") << "alertAccept" << false << "";
        QTest::newRow("empty string is returned as it is") << QByteArray(R"({"orderTitle":""})") << "orderTitle" << true << "";
    }

    void getTranslate()
    {
        QFETCH(QByteArray, textsModel);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, text);
        Json document = Json::object();
        document["texts_model"] = parse(textsModel);
        const auto translation = BuildConfig::fromJson(document).getTranslate(key);
        QCOMPARE(translation.has_value(), found);
        // An optional without a value must not be dereferenced, so the text is compared only when
        // one is expected.
        if (found) {
            QCOMPARE(*translation, text);
        }
    }

    // One bad entry refuses the whole document. The exception comes from fromJson, so a wrong text
    // shows up on loading and not later, when getTranslate asks for that key.
    void textsModelOfTheWrongShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number value") << QByteArray(R"({"texts_model":{"orderTitle":5}})");
        QTest::newRow("list value") << QByteArray(R"({"texts_model":{"orderTitle":["a"]}})");
        QTest::newRow("number in a language entry") << QByteArray(R"({"texts_model":{"orderTitle":{"ru":1}}})");
        QTest::newRow("not an object") << QByteArray(R"({"texts_model":"x"})");
    }

    void textsModelOfTheWrongShape()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, BuildConfig::fromJson(parse(json)));
    }

    // Joining a relative link to the base gives exactly one slash between them, whichever side
    // brings it. Links that already start with http, in capitals or not, ignore the base.
    void useGlobalLinkIfNeed_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("result");
        QTest::newRow("both slashes give one") << "/media/a.png" << "https://cfg.example/" << "https://cfg.example/media/a.png";
        QTest::newRow("slash on the link only") << "/media/a.png" << "https://cfg.example" << "https://cfg.example/media/a.png";
        QTest::newRow("slash on the base only") << "media/a.png" << "https://cfg.example/" << "https://cfg.example/media/a.png";
        QTest::newRow("no slash on either gets one") << "media/a.png" << "https://cfg.example" << "https://cfg.example/media/a.png";
        QTest::newRow("absolute link kept") << "https://cdn.example/a.png" << "https://cfg.example" << "https://cdn.example/a.png";
        QTest::newRow("HTTP in capitals kept") << "HTTP://cdn.example/a.png" << "https://cfg.example" << "HTTP://cdn.example/a.png";
        // An empty link means no link, so it must not turn into the bare base address.
        QTest::newRow("empty stays empty") << "" << "https://cfg.example" << "";
        // The base "x" would be visible in the result if it were used; the link is absolute, so
        // only its extra slash goes.
        QTest::newRow("triple slash folded") << "https:///cdn.example/a.png" << "x" << "https://cdn.example/a.png";
    }

    void useGlobalLinkIfNeed()
    {
        QFETCH(QString, link);
        QFETCH(QString, base);
        // The leading :: is required. Without it the name would refer to this test slot, which
        // hides the free function of the same name.
        QTEST(::useGlobalLinkIfNeed(link, base), "result");
    }

    // Outside debug mode only the last path segment counts and names a bundled image. In debug
    // mode the image comes from the host of the debug URL, unless that URL has no host, which
    // leads back to the bundled image.
    void designImagePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("debugMode");
        QTest::addColumn<QString>("debugUrl");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("svg");
        QTest::newRow("asset by last segment") << "media/avatars/female.svg" << false << "" << "qrc:/assets/images/female.svg"
                                               << false << true;
        // A full address and a debug URL are both given, yet neither leads to the network while
        // debug mode is off. The file name keeps its capitals.
        QTest::newRow("URL outside debug mode is an asset too") << "https://cdn.example/x/promo.PNG" << false
                                                                << "https://cfg.example/api/" << "qrc:/assets/images/promo.PNG"
                                                                << false << false;
        QTest::newRow("debug mode resolves against the server's host")
            << "/media/dish.SVG" << true << "https://cfg.example:8443/api/v01/config-app/u/" << "https://cfg.example/media/dish.SVG"
            << true << true;
        QTest::newRow("debug mode keeps absolute paths") << "https://cdn.example/a.png" << true << "https://cfg.example/"
                                                         << "https://cdn.example/a.png" << true << false;
        // "not a url" yields no host, so even in debug mode the result is the bundled a.png with
        // `network` false.
        QTest::newRow("debug URL without a host") << "media/a.png" << true << "not a url" << "qrc:/assets/images/a.png" << false
                                                  << false;
    }

    void designImagePath()
    {
        QFETCH(QString, path);
        QFETCH(bool, debugMode);
        QFETCH(QString, debugUrl);
        const DesignImageSource source = ToolsDesignImage::resolve(path, debugMode, debugUrl);
        QTEST(source.url.toString(), "url");
        QTEST(source.network, "network");
        QTEST(source.svg, "svg");
    }

    // The values in Config are the defaults for the debug address and secret. The setters override
    // them, and a reset returns to the Config values instead of leaving the two empty.
    void debugSourceDefaultsToSettings()
    {
        TestEnvironment env;
        ServiceRegistry::instance().registerSingleton<Config>(std::make_shared<ConfigProduct>(QHash<QString, QString>{
            {QStringLiteral("debug_config_url"), QStringLiteral("https://cfg.example/api/v01/config-app/u/")},
            {QStringLiteral("debug_config_secret"), QStringLiteral("Api-Key abc")}}));
        registerDesignServices();
        QCOMPARE(ServiceQuorelBuildConfig::debugUrl(), QStringLiteral("https://cfg.example/api/v01/config-app/u/"));
        QCOMPARE(ServiceQuorelBuildConfig::debugSecret(), QStringLiteral("Api-Key abc"));
        // Having a debug address configured does not switch debug mode on.
        QVERIFY(!ServiceQuorelBuildConfig::debugMode());
        ServiceQuorelBuildConfig::setDebugUrl(QStringLiteral("https://other.example/"));
        ServiceQuorelBuildConfig::setDebugSecret(QStringLiteral("Api-Key other"));
        QCOMPARE(ServiceQuorelBuildConfig::debugUrl(), QStringLiteral("https://other.example/"));
        // A single reset drops both overrides, so address and secret cannot end up from different
        // sources.
        ServiceQuorelBuildConfig::resetDebugSource();
        QCOMPARE(ServiceQuorelBuildConfig::debugUrl(), QStringLiteral("https://cfg.example/api/v01/config-app/u/"));
        QCOMPARE(ServiceQuorelBuildConfig::debugSecret(), QStringLiteral("Api-Key abc"));
    }

    // Asking for the configuration before one is stored is a programming error and throws
    // std::logic_error. Callers have to finish init first or ask hasBuildConfig.
    void getBuildConfigBeforeLoadIsAnError()
    {
        // The design rebuild argument is left empty, since nothing is loaded that would call for a
        // rebuild.
        ServiceQuorelBuildConfig service({});
        QVERIFY(!service.hasBuildConfig());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, service.getBuildConfig());
    }

    // Start-up loads the built-in asset and the design follows it.
    void initLoadsTheBuiltInAsset()
    {
        TestEnvironment env;
        // Called without a path, so the service reads its default asset. The environment has to
        // exist already, because the log lines checked below are taken from it.
        registerDesignServices();
        QCoro::waitFor(di::get<ServiceQuorelBuildConfig>()->init());
        const auto &log = env.log();
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelBuildConfig.init] вызван")));
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelBuildConfig.init] релизный режим")));
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] вызван")));
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] текст файла[{\"general_config\"")));
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] завершен")));
        // A line from the design service shows that loading also triggered the design rebuild;
        // init has no separate step for it in this test.
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelDesign.onBuildConfigUpdate] результат ")));

        const BuildConfig &config = di::get<ServiceQuorelBuildConfig>()->getBuildConfig();
        QCOMPARE(config.generalConfig.designConfig.preset(), QStringLiteral("basic"));
        auto design = di::get<ServiceQuorelDesign>();
        QVERIFY(design->isBasic());
        QVERIFY(design->isLight());
        // Every text style of every preset names the shipped family.
        QCOMPARE(design->basicConfig().styleBig100().fontFamily, QStringLiteral("Open Sans"));
        // The active preset is basic, yet the classic and modern configurations are filled too and
        // can be read at any time.
        QCOMPARE(design->classicConfig().styleTitle70().fontFamily, QStringLiteral("Open Sans"));
        QCOMPARE(design->modernConfig().styleName42().fontFamily, QStringLiteral("Open Sans"));
        // This value tells a loaded design from the built-in default: the light basic palette has
        // FEFEFE for plain_1, while a default-constructed basic preset has FFFFFF.
        QCOMPARE(activeColor(QStringLiteral("plain_1")), QStringLiteral("#fffefefe"));
    }

    // The rows fail at different stages: opening the file, parsing its text, and reading the
    // parsed value into the model. All of them must leave the service in the same state.
    void initWithAnUnreadableAsset_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::newRow("missing") << "test_assets/none.json";
        QTest::newRow("not JSON") << "test_assets/not_json.json";
        QTest::newRow("not an object") << "test_assets/not_object.json";
        QTest::newRow("wrong value type") << "test_assets/wrong_type.json";
    }

    // Nothing is stored from the asset, the design keeps its built-in default, and an empty
    // configuration stands in for later readers.
    void initWithAnUnreadableAsset()
    {
        QFETCH(QString, asset);
        TestEnvironment env;
        registerDesignServices(asset);
        auto service = di::get<ServiceQuorelBuildConfig>();
        // A failed load is reported by the return value; no exception leaves initFromFile.
        QVERIFY(!QCoro::waitFor(service->initFromFile()));
        QVERIFY(!service->hasBuildConfig());
        // Exactly one line per failure, logged at level [I] although its text reports an error.
        const QStringList errors = env.log().matching(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] Ошибка"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("[I] [ServiceQuorelBuildConfig.initFromFile] Ошибка  ERROR: ")),
                 qPrintable(errors.first()));

        // initFromFile alone stores nothing on failure. init goes on and leaves an empty
        // configuration behind, so getBuildConfig no longer throws after start-up.
        QCoro::waitFor(service->init());
        QVERIFY(service->hasBuildConfig());
        QCOMPARE(service->getBuildConfig().toJson(), BuildConfig().toJson());
        // FFFFFF is the built-in default; a design rebuilt from the light palette would show
        // #fffefefe.
        QCOMPARE(activeColor(QStringLiteral("plain_1")), QStringLiteral("#ffffffff"));
        QVERIFY(!env.log().contains(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] завершен")));
    }

    // The configuration is stored even when the design cannot be rebuilt from it.
    void initWhenTheDesignFails()
    {
        TestEnvironment env;
        registerDesignServices(QStringLiteral("test_assets/design_fails.json"));
        auto service = di::get<ServiceQuorelBuildConfig>();
        // The result is false although the configuration was stored: storing comes before the
        // rebuild, and a failing rebuild does not undo it. A false result therefore does not imply
        // that hasBuildConfig is false.
        QVERIFY(!QCoro::waitFor(service->initFromFile()));
        QVERIFY(service->hasBuildConfig());
        QCOMPARE(service->getBuildConfig().getTranslate(QStringLiteral("orderTitle")), QStringLiteral("Заказ гостя"));
        QVERIFY(env.log().contains(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] Ошибка")));
        // Both colours are the built-in basic defaults, so no part of the failed design has been
        // taken over.
        QCOMPARE(activeColor(QStringLiteral("general")), QStringLiteral("#ffff1e1e"));
        QCOMPARE(activeColor(QStringLiteral("plain_1")), QStringLiteral("#ffffffff"));
    }

    void initLogsNoSecrets()
    {
        TestEnvironment env;
        registerDesignServices(QStringLiteral("test_assets/build_config_full.json"));
        QVERIFY(QCoro::waitFor(di::get<ServiceQuorelBuildConfig>()->initFromFile()));
        const QString all = env.log().all();
        // Without this check the loop below would also pass if the asset text were not logged at
        // all. The text must be in the log, with the secrets hidden in it.
        QVERIFY(all.contains(QStringLiteral("текст файла[")));
        // The pieces are searched in the whole log, so a leak through another class's line counts
        // as well. The piece itself serves as the failure message.
        for (const char *secret : {"ch-pass-9f8e7d", "ya-0a1b2c3d", "yw-4e5f6a7b", "ios_sdk-1111", "android_sdk-2222", "6f1d2c3b"}) {
            QVERIFY2(!all.contains(QString::fromLatin1(secret)), secret);
        }
    }

    // Any status other than 200 in these rows gives "fetch" and the status, whether the body is
    // JSON or HTML. With status 200 the body decides: text that is not JSON, a list at the top
    // level and a wrongly typed key all end as "decode".
    void fetchFromBackEnd_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("success") << 200 << QByteArray(R"({"general_config":{"config":{"preset":"modern"}}})") << "";
        QTest::newRow("not found") << 404 << QByteArray(R"({"detail":"Not found."})") << "fetch 404";
        QTest::newRow("forbidden") << 403 << QByteArray(R"({"detail":"Invalid key"})") << "fetch 403";
        QTest::newRow("server error") << 500 << QByteArray("<html>oops</html>") << "fetch 500";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>") << "decode";
        QTest::newRow("not an object") << 200 << QByteArray(R"([{"general_config":{}}])") << "decode";
        QTest::newRow("wrong value type") << 200 << QByteArray(R"({"localizations":{}})") << "decode";
    }

    void fetchFromBackEnd()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnvironment env;
        registerDesignServices();
        FakeConfigServer server;
        server.reply(status, body);
        BuildConfig config;
        const QString url = server.baseUrl() + QStringLiteral("/api/v01/config-app/5d0c/");
        // The secret is the complete value of the Authorization header, with its "Api-Key "
        // prefix; the service adds nothing to it.
        QTEST(fetch(QStringLiteral("Api-Key 12345678.abcdefabcdefabcdefabcdefabcdefab"), url, &config), "outcome");

        // One request for every row, so an error answer is not followed by a retry.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, QByteArray("GET"));
        QCOMPARE(server.requests().first().url.path(), QStringLiteral("/api/v01/config-app/5d0c/"));
        QCOMPARE(server.requests().first().authorization, QByteArray("Api-Key 12345678.abcdefabcdefabcdefabcdefabcdefab"));
        QVERIFY(env.log().contains(QStringLiteral("[ServiceQuorelBuildConfig.fetchFromBackEnd] вызван")));
        QVERIFY(!env.log().all().contains(QStringLiteral("abcdefabcdef")));
        // Fetching stores nothing.
        QVERIFY(!di::get<ServiceQuorelBuildConfig>()->hasBuildConfig());
        QVERIFY(!ServiceQuorelBuildConfig::debugMode());
        // Rows that answer 200 but do not decode leave `config` default-constructed, and its
        // preset has no value. Only the success row gets past this condition.
        if (status == 200 && config.generalConfig.designConfig.preset()) {
            QCOMPARE(config.generalConfig.designConfig.preset(), QStringLiteral("modern"));
            QVERIFY(env.log().contains(QStringLiteral("[ServiceQuorelBuildConfig.fetchFromBackEnd] ответ[{\"general_config\"")));
        }
    }

    void fetchTurnsHttpIntoHttps()
    {
        TestEnvironment env;
        registerDesignServices();
        FakeConfigServer server;
        server.reply(200, QByteArrayLiteral("{}"));
        const QString url = QStringLiteral("http://127.0.0.1:%1/api/v01/config-app/x/?next=http://a").arg(server.port());
        // "{}" is a valid configuration, so the outcome is the empty text of a success.
        QCOMPARE(fetch(QStringLiteral("Api-Key k"), url), QString());
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().url.query(), QStringLiteral("next=https://a"));
    }

    void fetchWithoutAServer()
    {
        TestEnvironment env;
        registerDesignServices();
        quint16 port = 0;
        {
            // The server lives only inside this block. It supplies a port number that was just in
            // use, and once it is destroyed nothing listens there and the connection fails.
            FakeConfigServer server;
            port = server.port();
        }
        QCOMPARE(fetch(QStringLiteral("Api-Key k"), QStringLiteral("https://127.0.0.1:%1/").arg(port)), QStringLiteral("fetch 0"));
    }

    void fetchGivesUpAfterThirtySeconds()
    {
        TestEnvironment env;
        registerDesignServices();
        FakeConfigServer server;
        server.hang();
        // A QCoro task starts running when it is called, so the request goes out without being
        // awaited. That leaves the test free to move the clock while the fetch is pending.
        auto task = di::get<ServiceQuorelBuildConfig>()->fetchFromBackEnd(QStringLiteral("Api-Key k"), server.baseUrl() + '/');
        // The request must have arrived before the clock moves; otherwise the waiting period might
        // not have begun when time is advanced.
        QTRY_COMPARE(server.requests().size(), 1);
        env.clock().advance(29s);
        // Gives a timer that is due too early the chance to fire, so that the check at 29 seconds
        // means something.
        QCoreApplication::processEvents();
        QVERIFY(!task.isReady());
        env.clock().advance(1s);
        // The clock has now moved 29 + 1 = 30 seconds. fetchOutcome is used directly because fetch
        // would cut off the message, and here the wording is the service's own.
        QCOMPARE(QCoro::waitFor(fetchOutcome(std::move(task), nullptr)), QStringLiteral("fetch 0: no answer within 30 s"));
    }
};

// The .moc include has to come after the class, since a class with Q_OBJECT is defined in this
// .cpp file.
GS_TEST_MAIN(TestBuildConfig)
#include "test_build_config.moc"
