#include "support/storage/tools_storage.h"

#include "support/app/app_paths.h"
#include "support/async/run_detached.h"
#include "support/logger/logger_extension.h"
#include "support/storage/stored_value_log.h"

#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("ToolsStorage");

const QStringList &secretKeys()
{
    // A static list, so the references that init() holds into it stay valid while its loop is
    // suspended.
    static const QStringList keys = {QStringLiteral("ServiceAuth.keyStorageAuthData"),
                                     QStringLiteral("ServiceQuorelAdapter.keyDebugSecret")};
    return keys;
}

// Detached writes to the keychain: the caller never waits for the store to persist.
QCoro::Task<> writeSecret(std::shared_ptr<SecretStore> store, QString key, QString value)
{
    auto writing = store->write(key, value);
    if (!co_await writing) {
        TaggedLogger::error(kTag, QStringLiteral("keychain write failed [%1]").arg(key));
    }
}

QCoro::Task<> removeSecret(std::shared_ptr<SecretStore> store, QString key)
{
    co_await store->remove(key);
}

} // namespace

ToolsStorage::ToolsStorage(QString settingsFile, std::shared_ptr<SecretStore> secrets)
    : m_settingsFile(std::move(settingsFile)), m_secrets(std::move(secrets))
{
}

ToolsStorage::~ToolsStorage()
{
    // Null when init() never completed; then there is nothing to flush.
    if (m_settings) {
        m_settings->sync();
    }
}

bool ToolsStorage::isSecretKey(const QString &key)
{
    return secretKeys().contains(key);
}

QCoro::Task<> ToolsStorage::init()
{
    if (m_settings) {
        co_return;
    }
    const QString file = m_settingsFile.isEmpty() ? AppPaths::settingsFile() : m_settingsFile;
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    if (m_secrets) {
        m_keychainAvailable = co_await m_secrets->probe();
    }
    if (m_keychainAvailable) {
        for (const QString &key : secretKeys()) {
            if (auto value = co_await m_secrets->read(key)) {
                m_secretValues.insert(key, *value);
            }
            // A value left in the plain store by an earlier version moves to the keychain.
            const QVariant plain = settings->value(key);
            if (plain.isValid()) {
                const QString text = plain.toString();
                auto writing = m_secrets->write(key, text);
                if (co_await writing) {
                    m_secretValues.insert(key, text);
                    settings->remove(key);
                }
            }
        }
    }
    m_settings = std::move(settings);
}

QSettings &ToolsStorage::settings()
{
    if (!m_settings) {
        throw std::logic_error("ToolsStorage used before init");
    }
    return *m_settings;
}

QString ToolsStorage::shown(const QString &key, const QString &value) const
{
    // Masking depends on the key alone, so secrets are hidden in the log even when they are stored
    // in the INI file.
    return isSecretKey(key) ? QStringLiteral("***") : value;
}

std::optional<QString> ToolsStorage::readPlain(const QString &key)
{
    const QVariant value = settings().value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QString> ToolsStorage::getStringNullable(const QString &key)
{
    // Called only for its check: the secret branch below does not touch the file, yet must also
    // fail before init().
    settings();
    std::optional<QString> value;
    if (m_keychainAvailable && isSecretKey(key)) {
        if (auto it = m_secretValues.constFind(key); it != m_secretValues.constEnd()) {
            value = *it;
        }
    } else {
        value = readPlain(key);
    }
    TaggedLogger::info(kTag, QStringLiteral("getString[%1][%2]")
                                 .arg(key, value ? shown(key, *value) : QStringLiteral("null")));
    return value;
}

QString ToolsStorage::getString(const QString &key)
{
    // An absent key and a stored empty string look the same here; use getStringNullable() to tell
    // them apart.
    return getStringNullable(key).value_or(QString());
}

bool ToolsStorage::getBool(const QString &key, bool withLogs)
{
    const QVariant stored = settings().value(key);
    // A stored value that is not a Boolean reads as absent; the first such read says so.
    bool value = false;
    if (stored.isValid()) {
        const QString text = stored.toString();
        // Compared as exact text: "1" gives true, "0" gives false, and "yes" or "TRUE" gives false
        // and is reported.
        value = text == QLatin1String("true") || text == QLatin1String("1");
        const bool boolean = value || text == QLatin1String("false") || text == QLatin1String("0");
        // Empty text reads as false without a report. The set limits the report to one per key,
        // however often the value is read; withLogs does not silence it.
        if (!boolean && !text.isEmpty() && !m_droppedBooleans.contains(key)) {
            m_droppedBooleans.insert(key);
            logDroppedStoredValue(key, QStringLiteral("not a Boolean"));
        }
    }
    if (withLogs) {
        TaggedLogger::info(kTag, QStringLiteral("getString[%1][%2]")
                                     .arg(key, stored.isValid() ? (value ? QStringLiteral("true")
                                                                         : QStringLiteral("false"))
                                                                : QStringLiteral("null")));
    }
    return value;
}

void ToolsStorage::putString(const QString &key, const QString &value)
{
    settings();
    if (m_keychainAvailable && isSecretKey(key)) {
        m_secretValues.insert(key, value);
        runDetached(writeSecret(m_secrets, key, value), QStringLiteral("ToolsStorage.writeSecret"));
    } else {
        settings().setValue(key, value);
    }
    TaggedLogger::info(kTag, QStringLiteral("putString[%1][%2]").arg(key, shown(key, value)));
}

void ToolsStorage::putBool(const QString &key, bool value)
{
    // Booleans go to the INI file whatever the key; they read back as "true" or "false", which
    // getBool() accepts.
    settings().setValue(key, value);
    TaggedLogger::info(kTag, QStringLiteral("putString[%1][%2]")
                                 .arg(key, value ? QStringLiteral("true") : QStringLiteral("false")));
}

void ToolsStorage::remove(const QString &key)
{
    settings().remove(key);
    if (m_keychainAvailable && isSecretKey(key)) {
        m_secretValues.remove(key);
        runDetached(removeSecret(m_secrets, key), QStringLiteral("ToolsStorage.removeSecret"));
    }
    TaggedLogger::info(kTag, QStringLiteral("remove[%1]").arg(key));
}

void ToolsStorage::sync()
{
    // Unlike the accessors, this does nothing before init() instead of throwing.
    if (m_settings) {
        m_settings->sync();
    }
}
