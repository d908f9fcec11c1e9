/*
 * Builds a function that shares ownership of the auth service and asks it for the token at each
 * call, so a renewed token is used at once.
 */
#include "core/api/bearer_header.h"

#include "core/services/service_auth.h"

RequestConfigureInterceptor::Configure BearerHeader::from(std::shared_ptr<ServiceAuth> auth)
{
    return [auth = std::move(auth)](HttpRequestOptions &options) {
        if (options.extra.contains(kNotAuth)) {
            return;
        }
        const auto token = auth->accessToken();
        if (!token) {
            return;
        }
        options.setHeader("Authorization", "Bearer " + token->toUtf8());
    };
}
