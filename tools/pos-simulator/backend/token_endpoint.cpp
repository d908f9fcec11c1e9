/*
 * Plays the token endpoint of an OpenID Connect server for a single service account, with the
 * password grant only. handle() matches the path and method, and grant() checks the content type,
 * then the form, then the credentials, and asks the shared issuer for a token only when they all
 * pass. Malformed requests get 400 and wrong credentials 401, each with an OAuth error body.
 */
#include "backend/token_endpoint.h"

#include "support/logger/logger_extension.h"

#include <QRegularExpression>

namespace {

SimulatorReply oauthError(int status, const char *error, const char *description)
{
    Json body = Json::object();
    body["error"] = error;
    body["error_description"] = description;
    return SimulatorReply::json(status, body);
}

// Returns the last value of a repeated field and an empty string for a missing one. Only the count
// tells these cases from a normal field, so the caller has to check it.
QString fieldValue(const QList<QPair<QString, QString>> &fields, const QString &name, int *count)
{
    QString value;
    *count = 0;
    for (const auto &[key, fieldValue] : fields) {
        if (key == name) {
            value = fieldValue;
            ++*count;
        }
    }
    return value;
}

// Compares without stopping at the first difference, so the answer time tells nothing.
bool sameSecret(const QString &given, const QString &expected)
{
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    // The length is compared up front because the loop runs over the expected text only: given
    // "abcd" for "abc", all three compared bytes match and only this starting value of 1 makes the
    // result false.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < b.size(); ++i) {
        difference |= static_cast<unsigned char>(b[i] ^ (i < a.size() ? a[i] : 0));
    }
    return difference == 0;
}

} // namespace

TokenEndpoint::TokenEndpoint(ServiceAccount account, std::shared_ptr<TokenIssuer> issuer)
    : m_account(std::move(account)), m_issuer(std::move(issuer))
{
    // The endpoint still starts without a password, but grant() then refuses every login.
    if (m_account.password.isEmpty()) {
        logW(QStringLiteral("Пароль сервисной учётной записи не задан: токены не выдаются"));
    }
}

std::optional<SimulatorReply> TokenEndpoint::handle(const SimulatorRequest &request)
{
    static const QRegularExpression path(QStringLiteral("^/realms/([^/]+)/protocol/openid-connect/token$"));
    const auto match = path.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (request.method != "POST") {
        return oauthError(405, "invalid_request", "HTTP method not allowed");
    }
    return grant(match.captured(1), request);
}

SimulatorReply TokenEndpoint::grant(const QString &realm, const SimulatorRequest &request)
{
    // Only the start of the header is compared, so a charset parameter after the media type is
    // accepted.
    if (!request.header("Content-Type").trimmed().toLower().startsWith("application/x-www-form-urlencoded")) {
        logI(QStringLiteral("Отказ в токене: тело не application/x-www-form-urlencoded"));
        return oauthError(400, "invalid_request", "Form-encoded body expected");
    }
    const auto fields = request.formFields();
    int grantTypes = 0;
    int clients = 0;
    int users = 0;
    int passwords = 0;
    const QString grantType = fieldValue(fields, QStringLiteral("grant_type"), &grantTypes);
    const QString clientId = fieldValue(fields, QStringLiteral("client_id"), &clients);
    const QString userName = fieldValue(fields, QStringLiteral("username"), &users);
    const QString password = fieldValue(fields, QStringLiteral("password"), &passwords);
    // The grant type must be there exactly once. The other fields may be missing at this point:
    // they read as empty and are then judged as credentials, which leads to 401 and not 400 when
    // they do not match.
    if (grantTypes != 1 || clients > 1 || users > 1 || passwords > 1) {
        logI(QStringLiteral("Отказ в токене: поля формы повторяются или отсутствуют"));
        return oauthError(400, "invalid_request", "Each form field may be given once");
    }
    if (grantType != QLatin1String("password")) {
        logI(QStringLiteral("Отказ в токене: grant_type[%1] не поддерживается").arg(grantType));
        return oauthError(400, "unsupported_grant_type", "Only the password grant is supported");
    }
    // The first mismatch sets the reason, checked in the order realm, client, user, password.
    QString refusal;
    if (realm != m_account.realm) {
        refusal = QStringLiteral("неизвестный realm[%1]").arg(realm);
    } else if (clientId != m_account.clientId) {
        refusal = QStringLiteral("неизвестный client_id[%1]").arg(clientId);
    } else if (userName != m_account.userName) {
        refusal = QStringLiteral("неизвестный пользователь[%1]").arg(userName);
    } else if (m_account.password.isEmpty() || !sameSecret(password, m_account.password)) {
        refusal = QStringLiteral("неверный пароль пользователя[%1]").arg(userName);
    }
    if (!refusal.isEmpty()) {
        logI(QStringLiteral("Отказ в токене: ") + refusal);
        // The caller gets the same answer whichever part was wrong; the exact reason goes to the
        // log only.
        return oauthError(401, "invalid_grant", "Invalid user credentials");
    }
    const AuthData data = m_issuer->issue();
    logI(QStringLiteral("Выдан токен №%1 пользователю [%2], действует [%3] сек")
             .arg(m_issuer->issuedCount())
             .arg(userName)
             .arg(data.expiresIn));
    return SimulatorReply::json(200, data.toJson());
}
