/*
 * Loads the build configuration from an asset or a server, keeps the one in force and triggers a
 * design rebuild after storing it. Both sources pass through the same JSON reading, but only the
 * asset path stores its result; a caller of the fetch has to hand the returned value to
 * setBuildConfig itself. The debug URL, secret and mode live in one process-wide record shared by
 * all instances, apart from the configuration. That record has no lock of its own.
 */
#include "quorel/services/service_quorel_build_config.h"

#include "quorel/models/build_config_fetch_error.h"
#include "support/app/app_assets.h"
#include "support/logger/logger_extension.h"
#include "support/rest/reply_finished.h"
#include "support/time/timer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

// Time allowed for the whole configuration request.
constexpr std::chrono::seconds kFetchTimeout{30};

// An empty optional means "use the default", while a set but empty string is a real value and
// hides the default.
struct DebugSource {
    std::optional<QString> url;
    std::optional<QString> secret;
    bool mode = false;
    std::function<ServiceQuorelBuildConfig::DebugDefaults()> defaults;
};

// Built on first use, so the static accessors work at any point of start-up.
DebugSource &debugSource()
{
    static DebugSource source;
    return source;
}

// Nothing before the registration named the defaults.
ServiceQuorelBuildConfig::DebugDefaults debugDefaults()
{
    return debugSource().defaults ? debugSource().defaults() : ServiceQuorelBuildConfig::DebugDefaults{};
}

// A document for a log line: secrets masked; text that is not JSON only by its size.
QString logText(const QByteArray &text)
{
    try {
        return JsonMask::maskedText(JsonText::parse(text));
    } catch (const JsonDecodeError &) {
        return QStringLiteral("<не JSON, %1 байт>").arg(text.size());
    }
}

} // namespace

QCoro::Task<> ServiceQuorelBuildConfig::init()
{
    logI(QStringLiteral("вызван"));
    logI(QStringLiteral("релизный режим"));
    const bool loaded = co_await initFromFile();
    // A failed load can still leave a configuration behind, either an earlier one or one whose
    // design rebuild threw; it must not be replaced by an empty one.
    if (!loaded && !m_buildConfig) {
        // Texts and the debug screen read the configuration later: they find an empty one, and
        // the design stays the built-in one.
        m_buildConfig = BuildConfig();
        logW(QStringLiteral("build configuration not loaded: an empty one is used"));
    }
}

QCoro::Task<bool> ServiceQuorelBuildConfig::initFromFile()
{
    logI(QStringLiteral("вызван"));
    try {
        const auto bytes = AppAssets::read(m_assetPath);
        if (!bytes) {
            // Thrown to reach the handler below, so a missing asset is logged and reported like a
            // parse error.
            throw std::runtime_error("asset " + m_assetPath.toStdString() + " not found");
        }
        logI(QStringLiteral("текст файла[") + logText(*bytes) + QLatin1Char(']'));
        const Json json = JsonRead::requireObject(JsonText::parse(*bytes));
        setBuildConfig(BuildConfig::fromJson(json));
        logI(QStringLiteral("завершен"));
        co_return true;
    } catch (const std::exception &error) {
        writeLog(LogLevel::Info, QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] Ошибка"),
                 QString::fromStdString(error.what()));
        co_return false;
    }
}

// The strings are taken by value because the coroutine outlives the call expression: a reference
// could dangle once it is suspended.
QCoro::Task<BuildConfig> ServiceQuorelBuildConfig::fetchFromBackEnd(QString secret, QString url)
{
    logI(QStringLiteral("вызван"));
    url.replace(QStringLiteral("http://"), QStringLiteral("https://"));

    // Declared before the reply and therefore destroyed after it; the reply needs its manager
    // while it runs.
    const std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    QNetworkRequest request{QUrl(url)};
    if (!secret.isEmpty()) {
        request.setRawHeader("Authorization", secret.toUtf8());
    }
    OwnedReply reply(manager->get(request));
    bool timedOut = false;
    Timer timeout;
    timeout.startOnce(kFetchTimeout, [&timedOut, raw = reply.get()] {
        // Set before abort(), which can emit the finished signal at once and resume the code below
        // while this callback is still running.
        timedOut = true;
        raw->abort();
    });
    co_await ReplyFinished(reply.get());
    timeout.cancel();

    // Without an HTTP answer the attribute is absent and converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the status: if the headers arrived but the body stalled, the status can
    // already be 200.
    if (timedOut) {
        throw BuildConfigFetchError(0, QStringLiteral("no answer within %1 s").arg(kFetchTimeout.count()));
    }
    if (status == 0) {
        throw BuildConfigFetchError(0, reply->errorString());
    }
    if (status < 200 || status > 299) {
        throw BuildConfigFetchError(status, QStringLiteral("HTTP status %1").arg(status));
    }
    const QByteArray body = reply->readAll();
    logI(QStringLiteral("ответ[") + logText(body) + QLatin1Char(']'));
    const Json json = JsonRead::requireObject(JsonText::parse(body));
    co_return BuildConfig::fromJson(json);
}

void ServiceQuorelBuildConfig::setBuildConfig(BuildConfig config)
{
    // Stored first, because the rebuild reads the configuration back from this service.
    m_buildConfig = std::move(config);
    if (m_rebuildDesign) {
        m_rebuildDesign();
    }
}

const BuildConfig &ServiceQuorelBuildConfig::getBuildConfig() const
{
    if (!m_buildConfig) {
        throw std::logic_error("ServiceQuorelBuildConfig: no build configuration loaded yet");
    }
    // The reference points into the stored value, so the next setBuildConfig changes what it
    // refers to; copy it to keep the old state.
    return *m_buildConfig;
}

QString ServiceQuorelBuildConfig::debugUrl()
{
    // A URL set to an empty string is returned as such; the default applies only until a URL is
    // set or after a reset.
    if (debugSource().url) {
        return *debugSource().url;
    }
    return debugDefaults().url;
}

void ServiceQuorelBuildConfig::setDebugUrl(const QString &url)
{
    debugSource().url = url;
}

QString ServiceQuorelBuildConfig::debugSecret()
{
    if (debugSource().secret) {
        return *debugSource().secret;
    }
    return debugDefaults().secret;
}

void ServiceQuorelBuildConfig::setDebugSecret(const QString &secret)
{
    debugSource().secret = secret;
}

bool ServiceQuorelBuildConfig::debugMode()
{
    return debugSource().mode;
}

void ServiceQuorelBuildConfig::setDebugMode(bool on)
{
    debugSource().mode = on;
}

void ServiceQuorelBuildConfig::resetDebugSource()
{
    // The debug mode and the defaults function stay as they are.
    debugSource().url.reset();
    debugSource().secret.reset();
}

void ServiceQuorelBuildConfig::setDebugDefaults(std::function<DebugDefaults()> defaults)
{
    debugSource().defaults = std::move(defaults);
}
