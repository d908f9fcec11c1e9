#include "core/services/service_payloads.h"

#include "core/models/log_text.h"
#include "support/logger/logger_extension.h"
#include "support/storage/stored_value_log.h"
#include "support/storage/tools_storage.h"

ServicePayloads::ServicePayloads(std::shared_ptr<ToolsStorage> storage) : m_storage(std::move(storage)) {}

void ServicePayloads::init()
{
    m_payload.reset();
    try {
        const auto stored = m_storage->getStringNullable(keyPayload);
        if (stored && !stored->isEmpty()) {
            m_payload = RootPayload::fromJson(JsonText::parse(*stored));
        }
    } catch (const std::exception &error) {
        // A broken payload counts as none: staff connect the screen again by code.
        logDroppedStoredValue(keyPayload, QString::fromUtf8(error.what()));
        m_payload.reset();
    }
}

void ServicePayloads::setData(std::optional<RootPayload> payload)
{
    logI(QStringLiteral("Вызван ") + logText(payload));
    m_payload = std::move(payload);
    try {
        if (m_payload) {
            m_storage->putString(keyPayload, JsonText::dump(m_payload->toJson()));
        } else {
            m_storage->remove(keyPayload);
        }
    } catch (const std::exception &error) {
        logE(QStringLiteral("payload not stored"), error);
    }
}

void ServicePayloads::clear()
{
    setData(std::nullopt);
}
