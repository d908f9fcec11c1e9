#pragma once

#include "support/storage/secret_store.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// The one wrapper around the persistent key-value store. Keys are "<owner class>.<value name>".
// Every call logs one line with the tag "ToolsStorage"; the values of secret keys are logged as
// three asterisks and live in the protected store where a keychain service runs.
class ToolsStorage {
public:
    // `settingsFile` empty: the store in the data directory. `secrets` null: no keychain.
    explicit ToolsStorage(QString settingsFile = {}, std::shared_ptr<SecretStore> secrets = {});
    ~ToolsStorage();

    // Opens the store once (a second call does nothing); loads the secrets and moves secrets
    // found in the plain store into the keychain.
    QCoro::Task<> init();
    bool isInitialized() const { return m_settings != nullptr; }

    std::optional<QString> getStringNullable(const QString &key);
    QString getString(const QString &key);
    bool getBool(const QString &key, bool withLogs = true);
    void putString(const QString &key, const QString &value);
    void putBool(const QString &key, bool value);
    void remove(const QString &key);

    // Whether the value under `key` is a secret that is never logged and kept in the keychain.
    static bool isSecretKey(const QString &key);
    bool usesKeychain() const { return m_keychainAvailable; }

    // Writes pending changes to disk (the store also does this by itself).
    void sync();

private:
    QSettings &settings();
    QString shown(const QString &key, const QString &value) const;
    std::optional<QString> readPlain(const QString &key);

    QString m_settingsFile;
    std::shared_ptr<SecretStore> m_secrets;
    std::unique_ptr<QSettings> m_settings;
    bool m_keychainAvailable = false;
    QHash<QString, QString> m_secretValues;
    // Keys whose stored text was found not to be a Boolean (reported once).
    QSet<QString> m_droppedBooleans;
};
