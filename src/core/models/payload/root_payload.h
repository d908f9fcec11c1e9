#pragma once

#include "core/models/payload/payload_data.h"

// The connection payload as the payload service returns it and as it is stored.
class RootPayload {
public:
    // A payload taken from the launch arguments is stored with 1.
    qint64 secondsLeft = 0;
    PayloadData payload;

    static RootPayload fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const RootPayload &other) const = default;
};
