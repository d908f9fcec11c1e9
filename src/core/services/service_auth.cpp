/*
 * Holds the service account's login in memory and mirrors it to storage as JSON. Start-up reads
 * the stored copy, and every later change, whether a new token or a removal, passes through one
 * setter that updates both places. A token request feeds its successful answer into that setter,
 * so callers that only need a login present can check the outcome and then read the held data.
 */
#include "core/services/service_auth.h"

#include "core/api/auth_rest_client.h"
#include "core/api/request.h"
#include "core/models/log_text.h"
#include "core/services/service_payloads.h"
#include "configs/config.h"
#include "support/logger/logger_extension.h"
#include "support/storage/stored_value_log.h"
#include "support/storage/tools_storage.h"

ServiceAuth::ServiceAuth(Collaborators collaborators) : m_collaborators(std::move(collaborators)) {}

void ServiceAuth::init()
{
    m_authData.reset();
    try {
        // An absent and an empty stored value both leave the service without a login, and neither
        // is logged as broken.
        const auto stored = m_collaborators.storage->getStringNullable(keyStorageAuthData);
        if (stored && !stored->isEmpty()) {
            m_authData = AuthData::fromJson(JsonText::parse(*stored));
        }
    } catch (const std::exception &error) {
        // Broken login data count as none: the next backend call obtains a new token.
        logDroppedStoredValue(keyStorageAuthData, QString::fromUtf8(error.what()));
        m_authData.reset();
    }
}

void ServiceAuth::setAuthData(std::optional<AuthData> data)
{
    logI(QStringLiteral("Вызван ") + logText(data));
    // Memory is updated before storage, so a failed write is only logged: the new state holds for
    // this run, while the next start reads whatever storage still has.
    m_authData = std::move(data);
    try {
        if (m_authData) {
            m_collaborators.storage->putString(keyStorageAuthData, JsonText::dump(m_authData->toJson()));
        } else {
            m_collaborators.storage->remove(keyStorageAuthData);
        }
    } catch (const std::exception &error) {
        logE(QStringLiteral("login data not stored"), error);
    }
}

void ServiceAuth::clear()
{
    setAuthData(std::nullopt);
}

void ServiceAuth::clearApp()
{
    clear();
    m_collaborators.payloads->clear();
}

bool ServiceAuth::isContainsToken() const
{
    if (!m_authData) {
        return false;
    }
    // A refresh token alone is enough here, although `accessToken` then still returns nothing.
    return !m_authData->accessToken.isEmpty() || !m_authData->refreshToken.isEmpty();
}

std::optional<QString> ServiceAuth::accessToken() const
{
    if (!m_authData || m_authData->accessToken.isEmpty()) {
        return std::nullopt;
    }
    return m_authData->accessToken;
}

QCoro::Task<Outcome<AuthData>> ServiceAuth::getNewToken(bool withProgressDialog)
{
    auto client = m_collaborators.client;
    const QString password = m_collaborators.config->servicePassword();
    const QString realm = m_collaborators.config->authRealm();
    const QString userName = m_collaborators.config->authUserName();

    Request<AuthData> request([client, password, realm, userName] { return client->getToken(password, realm, userName); });
    // The handler captures this service, so the service must stay alive until the request has
    // finished. It is also the one place where a fetched token is kept; the returned outcome only
    // reports it.
    request.onResponse([this](const AuthData &data) { setAuthData(data); });
    if (withProgressDialog && m_collaborators.progress) {
        request.withProgressDialog(m_collaborators.progress());
    }
    const ResponseDetails<AuthData> details = co_await request.send();
    co_return Request<AuthData>::outcome(details, QStringLiteral("Failed auth.getToken"));
}

QCoro::Task<std::optional<AnyError>> ServiceAuth::ensureToken(QString operation)
{
    // Checks presence only, not whether the backend would still accept the token.
    if (isContainsToken()) {
        co_return std::nullopt;
    }
    logI(QStringLiteral("%1: нет данных входа, запрашиваем новый токен").arg(operation));
    auto requesting = getNewToken(false);
    const Outcome<AuthData> outcome = co_await requesting;
    if (outcome.isSuccess()) {
        co_return std::nullopt;
    }
    logE(QStringLiteral("%1: не удалось получить токен").arg(operation), outcome.error().toString());
    co_return outcome.error();
}
