/*
 * Lets a tester steer the running simulator over HTTP: step or pause the scenarios, start an
 * outage, make the plugin forget its screens, or read the state. It holds no state of its own;
 * each command goes to the shared player, plugin or outage gate, and the status is gathered from
 * those plus the token issuer and the terminal backend. A successful command is answered with the
 * status taken after it, so the caller sees its effect without a second request.
 */
#include "control/control_api.h"

#include "support/logger/logger_extension.h"
#include "support/time/iso_timestamp.h"

namespace {

QString utcText(Clock::TimePoint point)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(point.time_since_epoch());
    return IsoTimestamp(micros.count(), true).toString();
}

// An hour: longer outages are a forgotten switch, not a test.
constexpr int kLongestOutageSeconds = 3600;

} // namespace

ControlApi::ControlApi(std::shared_ptr<ScenarioPlayer> player, std::shared_ptr<PluginState> plugin,
                       std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<TerminalBackend> backend,
                       std::shared_ptr<OutageGate> outages)
    : m_player(std::move(player)), m_plugin(std::move(plugin)), m_issuer(std::move(issuer)), m_backend(std::move(backend)),
      m_outages(std::move(outages))
{
}

std::optional<SimulatorReply> ControlApi::handle(const SimulatorRequest &request)
{
    if (!request.path.startsWith(QLatin1String("/simulator/"))) {
        return std::nullopt;
    }
    // What is left must equal an action exactly: "/simulator/next" gives "next", while
    // "/simulator/next/" gives "next/" and ends in 404.
    const QString action = request.path.mid(int(qstrlen("/simulator/")));
    if (action == QLatin1String("status")) {
        if (request.method != "GET") {
            return SimulatorReply::detail(405, QStringLiteral("Method Not Allowed"));
        }
        return SimulatorReply::json(200, status());
    }
    // These names and the ones below must stay in step with the chain further down, whose last
    // branches work by elimination: an outage added only here would run as late-subscribe, and
    // another action added only to the check below would run as resume.
    const bool outage = action == QLatin1String("fail-backend") || action == QLatin1String("refuse-tokens")
        || action == QLatin1String("reject-tokens") || action == QLatin1String("late-subscribe");
    if (!outage && action != QLatin1String("next") && action != QLatin1String("pause")
        && action != QLatin1String("resume") && action != QLatin1String("restart-plugin")) {
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    }
    // Comes after the name check, so an unknown action gets 404 whatever the method and 405 is
    // kept for known ones.
    if (request.method != "POST") {
        return SimulatorReply::detail(405, QStringLiteral("Method Not Allowed"));
    }
    if (outage) {
        bool ok = false;
        const int seconds = request.query.queryItemValue(QStringLiteral("seconds")).toInt(&ok);
        // `ok` is false for a missing or non-numeric value. Both limits are allowed: 1 and 3600
        // pass, 0 and 3601 get 422 and no outage is started.
        if (!ok || seconds < 1 || seconds > kLongestOutageSeconds) {
            return SimulatorReply::detail(
                422, QStringLiteral("seconds: a whole number from 1 to %1 expected").arg(kLongestOutageSeconds));
        }
        if (action == QLatin1String("fail-backend")) {
            m_outages->failBackend(std::chrono::seconds(seconds));
        } else if (action == QLatin1String("refuse-tokens")) {
            m_outages->refuseTokens(std::chrono::seconds(seconds));
        } else if (action == QLatin1String("reject-tokens")) {
            m_outages->rejectAllTokens(std::chrono::seconds(seconds));
        } else {
            m_outages->answerSubscribesLate(std::chrono::seconds(seconds));
        }
    } else if (action == QLatin1String("restart-plugin")) {
        logI(QStringLiteral("Сбой по команде: плагин перезапущен, подписки экранов забыты"));
        // Drops the subscriptions only; the player's position and the backend's connect counts are
        // not touched, so a screen that subscribes again still shows its earlier connects.
        m_plugin->subscriptions().forgetAll();
    } else if (action == QLatin1String("next")) {
        if (!m_player->playNext()) {
            return SimulatorReply::detail(409, QStringLiteral("All scenarios were played"));
        }
    } else if (action == QLatin1String("pause")) {
        m_player->pause();
    } else {
        m_player->resume();
    }
    return SimulatorReply::json(200, status());
}

Json ControlApi::status() const
{
    Json json = Json::object();
    json["player"] = m_player->status();
    Json screens = Json::array();
    // Read once, so that all screens in one answer are judged at the same moment.
    const auto now = Clock::current().nowPoint();
    for (const ScreenSubscription &subscription : m_plugin->subscriptions().all()) {
        Json screen = Json::object();
        screen["terminal_id"] = JsonWrite::string(subscription.terminalId);
        screen["device_name"] = JsonWrite::string(subscription.deviceName);
        screen["subscribed_at"] = JsonWrite::string(utcText(subscription.subscribedAt));
        // A subscription that ends exactly now counts as inactive.
        screen["active"] = subscription.expiresAt > now;
        // QMap::value gives 0 for a screen that subscribed without a connect, and adds no entry.
        screen["connects"] = m_backend->connects().value(subscription.terminalId);
        screens.push_back(screen);
    }
    json["subscriptions"] = screens;
    Json connects = Json::object();
    // Listed apart from the subscriptions because a screen may have connected without being
    // subscribed, for example after a plugin restart.
    for (auto it = m_backend->connects().constBegin(); it != m_backend->connects().constEnd(); ++it) {
        connects[JsonText::fromQString(it.key())] = it.value();
    }
    json["connects"] = connects;
    json["tokens_issued"] = m_issuer->issuedCount();
    json["backend_failing"] = m_outages->backendFailing();
    json["tokens_refused"] = m_outages->tokensRefused();
    json["tokens_rejected"] = m_outages->tokensRejected();
    return json;
}
