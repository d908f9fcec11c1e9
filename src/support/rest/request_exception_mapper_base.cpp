/*
 * Maps an error response in one pass over its body, which is parsed once. The display text and the
 * key are worked out independently, so a body that gives no usable text can still give a key.
 */
#include "support/rest/request_exception_mapper_base.h"

namespace {

std::optional<QString> nonBlankString(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    const QString text = JsonText::toQString(it->get<std::string>());
    // Only the test trims; the text is returned with its outer spaces.
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

RequestException RequestExceptionMapperBase::instanceException(const HttpResponse &response) const
{
    const std::optional<Json> body = response.jsonBody();
    // Valid JSON may also be an array or a plain value, which has no fields to look up.
    const bool isObject = body && body->is_object();

    std::optional<QString> displayText;
    if (isObject) {
        displayText = nonBlankString(*body, "error");
        if (!displayText) {
            displayText = nonBlankString(*body, "detail");
        }
    }

    std::optional<QString> key;
    if (isObject && body->contains("error_code")) {
        const Json &code = (*body)["error_code"];
        // A string code is used without quotes; any other type is dumped as JSON, so the number 42
        // still gives a key.
        key = code.is_string() ? JsonText::toQString(code.get<std::string>()) : JsonText::dump(code);
    } else if (!response.body.isEmpty()) {
        key = QString::fromUtf8(response.body);
    }
    return RequestException(response, displayText.value_or(unknownErrorText()), key);
}
