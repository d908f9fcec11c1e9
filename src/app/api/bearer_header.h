#pragma once

#include "support/rest/http_request_options.h"

// The request configuration of the backend clients: "Authorization" = "Bearer " and the
// current access token, unless the request's extras name "not_auth" or there is no token.
namespace BearerHeader {
inline const QString kNotAuth = QStringLiteral("not_auth");

void apply(HttpRequestOptions &options);
} // namespace BearerHeader
