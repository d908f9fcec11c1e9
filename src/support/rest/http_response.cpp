/*
 * Reads the body as JSON in a lenient and a strict way. The strict one builds on the lenient one
 * and checks for an empty body first, so that its error can tell missing from malformed.
 */
#include "support/rest/http_response.h"

std::optional<Json> HttpResponse::jsonBody() const
{
    if (body.trimmed().isEmpty()) {
        return std::nullopt;
    }
    try {
        return JsonText::parse(body);
    } catch (const JsonDecodeError &) {
        return std::nullopt;
    }
}

Json HttpResponse::requireJsonBody() const
{
    if (body.trimmed().isEmpty()) {
        throw JsonDecodeError({}, "the response has no body");
    }
    auto json = jsonBody();
    if (!json) {
        throw JsonDecodeError({}, "the response body is not JSON");
    }
    return std::move(*json);
}
