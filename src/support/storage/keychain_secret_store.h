#pragma once

#include "support/storage/secret_store.h"

// Secrets in the desktop keychain through qtkeychain (Secret Service, KWallet, Windows
// Credential Manager).
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("guest-screen"));

    QCoro::Task<bool> probe() override;
    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<bool> write(const QString &key, const QString &value) override;
    QCoro::Task<bool> remove(const QString &key) override;

private:
    QString m_service;
};
