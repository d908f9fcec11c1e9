/*
 * Converts the token response between JSON and its record. Each field is read through a required
 * reader, so there are no fallback values, and toJson() writes the same set of keys back.
 */
#include "core/models/auth_data/auth_data.h"

AuthData AuthData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    AuthData data;
    data.accessToken = JsonRead::requiredString(json, "access_token");
    // A lifetime in seconds, not a clock time. The record does not note when it was received, so a
    // caller that needs the moment of expiry has to keep that itself.
    data.expiresIn = JsonRead::requiredInt(json, "expires_in");
    data.refreshExpiresIn = JsonRead::requiredInt(json, "refresh_expires_in");
    data.refreshToken = JsonRead::requiredString(json, "refresh_token");
    data.tokenType = JsonRead::requiredString(json, "token_type");
    // This key is spelled with hyphens, the others with underscores; toJson() has to use the same
    // spelling.
    data.notBeforePolicy = JsonRead::requiredInt(json, "not-before-policy");
    data.sessionState = JsonRead::requiredString(json, "session_state");
    data.scope = JsonRead::requiredString(json, "scope");
    return data;
}

Json AuthData::toJson() const
{
    Json json = Json::object();
    json["access_token"] = JsonWrite::string(accessToken);
    json["expires_in"] = expiresIn;
    json["refresh_expires_in"] = refreshExpiresIn;
    json["refresh_token"] = JsonWrite::string(refreshToken);
    json["token_type"] = JsonWrite::string(tokenType);
    json["not-before-policy"] = notBeforePolicy;
    json["session_state"] = JsonWrite::string(sessionState);
    json["scope"] = JsonWrite::string(scope);
    return json;
}
