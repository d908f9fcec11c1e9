#pragma once

#include "support/rest/http_request_options.h"
#include "support/rest/request_configure_interceptor.h"

#include <memory>

class ServiceAuth;

// The request configuration of the backend clients: "Authorization" = "Bearer " and the
// current access token, unless the request's extras name "not_auth" or there is no token.
namespace BearerHeader {
inline const QString kNotAuth = QStringLiteral("not_auth");

// The configuration that reads the token from `auth` at each request.
RequestConfigureInterceptor::Configure from(std::shared_ptr<ServiceAuth> auth);
} // namespace BearerHeader
