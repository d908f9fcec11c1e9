#pragma once

#include "core/api/failed_request_interceptor.h"
#include "support/rest/any_error.h"
#include "support/rest/http_client.h"

#include <memory>

class ServiceAuth;

// Renews the access token when a backend request comes back with 401, and repeats the request
// with the new token through a client of its own (which has no renewal, so a repeated request
// that fails again is passed on). Failed requests wait for their turn in ServiceAuth's renewal
// queue: requests that fail together lead to one renewal, the later ones find the new token and
// are repeated with it. Nothing is thrown out of it; a request it cannot save keeps its error.
class RefreshTokenInterceptor : public HttpInterceptor {
public:
    static inline const QString kTag = QStringLiteral("[RefreshTokenInterceptor]");

    // `auth` holds the token, the renewal queue and the login data; `repeatClient` repeats.
    RefreshTokenInterceptor(std::shared_ptr<ServiceAuth> auth, std::shared_ptr<HttpClient> repeatClient);

    QCoro::Task<HttpResult> onError(HttpError error) override;

    // The client that repeats requests: the bearer header, a compact log and the error
    // reporter's integration, no renewal.
    static std::shared_ptr<HttpClient> instanceRepeatClient(std::shared_ptr<ServiceAuth> auth);
    // The interceptor with its repeat client, both on `auth`.
    static std::shared_ptr<RefreshTokenInterceptor> create(std::shared_ptr<ServiceAuth> auth);

private:
    QCoro::Task<HttpResult> repeat(HttpError error, QByteArray authorization);
    void reportFailedRenewal(const AnyError &failure) const;

    std::shared_ptr<ServiceAuth> m_auth;
    std::shared_ptr<HttpClient> m_repeatClient;
    FailedRequestInterceptor m_failedRequestInterceptor;
};
