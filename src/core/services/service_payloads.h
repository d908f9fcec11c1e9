#pragma once

#include "core/models/payload/root_payload.h"

#include <memory>
#include <optional>

class ToolsStorage;

// The current connection payload: which POS terminal and plugin component the guest screen
// talks to, and the names of terminal, group and restaurant. Kept in storage. A lazy singleton
// of the registry.
class ServicePayloads {
public:
    static inline const QString keyPayload = QStringLiteral("ServicePayloads.keyPayload");

    explicit ServicePayloads(std::shared_ptr<ToolsStorage> storage);

    // Reads the stored payload; a stored value that cannot be decoded reads as none.
    void init();
    // Keeps the payload (or none) and stores it (or removes the stored key).
    void setData(std::optional<RootPayload> payload);
    void clear();

    const std::optional<RootPayload> &payload() const { return m_payload; }

private:
    std::shared_ptr<ToolsStorage> m_storage;
    std::optional<RootPayload> m_payload;
};
