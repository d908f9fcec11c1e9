#pragma once

#include "support/json/json.h"

#include <QString>

// Token response of the OpenID Connect token endpoint. Every key is required.
class AuthData {
public:
    QString accessToken;
    qint64 expiresIn = 0;
    qint64 refreshExpiresIn = 0;
    QString refreshToken;
    QString tokenType;
    qint64 notBeforePolicy = 0;
    QString sessionState;
    QString scope;

    static AuthData fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const AuthData &other) const = default;
};
