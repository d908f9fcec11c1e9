/*
 * Adds the current access token to a request, leaving its headers untouched when it opts out or no
 * token is held.
 */
#include "app/api/bearer_header.h"

#include "app/services/service_auth.h"
#include "support/di/service_registry.h"

void BearerHeader::apply(HttpRequestOptions &options)
{
    if (options.extra.contains(kNotAuth)) {
        return;
    }
    const auto token = di::get<ServiceAuth>()->accessToken();
    if (!token) {
        return;
    }
    options.setHeader("Authorization", "Bearer " + token->toUtf8());
}
