/*
 * Four end times, one per kind of outage, are the only state here: a command sets its own to now
 * plus the length, and every question compares it with the program's clock, so no timer has to end
 * an outage. The outages are independent and may overlap. Three of them become error replies in
 * the route handler; the fourth only yields a delay, which the code that builds the subscribe
 * answer has to ask for.
 */
#include "backend/outage_gate.h"

#include "support/logger/logger_extension.h"

void OutageGate::failBackend(std::chrono::seconds length)
{
    m_backendFailsUntil = Clock::current().nowPoint() + length;
    logI(QStringLiteral("Сбой по команде: бэкенд терминалов отвечает 500 в течение %1 с").arg(length.count()));
}

void OutageGate::refuseTokens(std::chrono::seconds length)
{
    m_tokensRefusedUntil = Clock::current().nowPoint() + length;
    logI(QStringLiteral("Сбой по команде: сервер токенов отказывает (401) в течение %1 с").arg(length.count()));
}

void OutageGate::rejectAllTokens(std::chrono::seconds length)
{
    m_tokensRejectedUntil = Clock::current().nowPoint() + length;
    logI(QStringLiteral("Сбой по команде: бэкенд терминалов отвечает 401 на любой токен в течение %1 с").arg(length.count()));
}

void OutageGate::answerSubscribesLate(std::chrono::seconds length)
{
    m_subscribesLateUntil = Clock::current().nowPoint() + length;
    logI(QStringLiteral("Сбой по команде: ответы на подписку задерживаются на %1 с в течение %2 с")
             .arg(kLateAnswer.count())
             .arg(length.count()));
}

bool OutageGate::tokensRejected() const
{
    return Clock::current().nowPoint() < m_tokensRejectedUntil;
}

std::chrono::milliseconds OutageGate::subscribeAnswerDelay() const
{
    // The end itself no longer counts: with an end at 12:00:30 an answer at 12:00:29 is held for
    // 6000 ms, one at 12:00:30 not at all.
    return Clock::current().nowPoint() < m_subscribesLateUntil ? std::chrono::milliseconds(kLateAnswer) : std::chrono::milliseconds(0);
}

bool OutageGate::backendFailing() const
{
    return Clock::current().nowPoint() < m_backendFailsUntil;
}

bool OutageGate::tokensRefused() const
{
    return Clock::current().nowPoint() < m_tokensRefusedUntil;
}

std::optional<SimulatorReply> OutageGate::handle(const SimulatorRequest &request)
{
    // Tested before the rejected tokens, so 500 wins while both outages run. The payload path does
    // not begin with this prefix and keeps working.
    if (request.path.startsWith(QLatin1String("/api/v1/terminals/")) && backendFailing()) {
        return SimulatorReply::detail(500, QStringLiteral("Internal Server Error"));
    }
    if (request.path.startsWith(QLatin1String("/api/v1/terminals/")) && tokensRejected()) {
        return SimulatorReply::unauthorized(QStringLiteral("Token signature cannot be checked"));
    }
    // Prefix and suffix together match the token path of whatever realm, and the method is not
    // looked at.
    if (request.path.startsWith(QLatin1String("/realms/")) && request.path.endsWith(QLatin1String("/token"))
        && tokensRefused()) {
        Json body = Json::object();
        body["error"] = "invalid_client";
        body["error_description"] = "Client authentication refused";
        return SimulatorReply::json(401, body);
    }
    return std::nullopt;
}
