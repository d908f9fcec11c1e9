#pragma once

#include "support/debug/debug_payload.h"

#include <optional>

// A view that can show the data behind it on the debug overlay's tap.
class DebugPayloadSource {
public:
    virtual ~DebugPayloadSource() = default;
    // Nothing: the tap does nothing.
    virtual std::optional<DebugPayload> debugPayload() const = 0;
};
