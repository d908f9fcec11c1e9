#pragma once

#include "support/rest/http_request_options.h"

// Texts of requests and responses for log lines and error reports, with secrets written as
// three asterisks: the "Authorization" header and the values of "password", "access_token",
// "refresh_token" and "settings_pin" in JSON and form bodies.
namespace HttpLogText {

inline constexpr const char *kMask = "***";

// "METHOD uri" of a request.
QString target(const HttpRequestOptions &options);

// "name: value; name: value"; a header given several times shows its values joined by ", ".
QString headers(const HttpHeaders &headers);
// Headers as name and text, secrets masked (error reports).
QList<QPair<QString, QString>> headerPairs(const HttpHeaders &headers);

// A request body: JSON for documents and form fields, else its text; "null" without one.
QString requestBody(const HttpBody &body);
// A response body: JSON when it is JSON, else its text.
QString responseBody(const QByteArray &body);

// A body text with the secrets masked when it is JSON or URL-encoded form fields.
QString maskedText(const QByteArray &text);

bool isSecretHeader(QByteArrayView name);

} // namespace HttpLogText
