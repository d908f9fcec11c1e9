#pragma once

#include "support/rest/http_request_options.h"

#include <optional>

// An HTTP answer, with the options of the request it answers.
class HttpResponse {
public:
    HttpRequestOptions request;
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;

    std::optional<QByteArray> header(QByteArrayView name) const { return HttpHeaderList::value(headers, name); }

    // The body as JSON; nothing when it is empty or not JSON.
    std::optional<Json> jsonBody() const;
    // The body as the JSON document a REST client decodes. A response without a body, or with
    // one that is not JSON, throws JsonDecodeError.
    Json requireJsonBody() const;
};
