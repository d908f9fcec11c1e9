#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// A protected store for user secrets (the platform keychain).
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Whether a keychain service answers; without one, secrets stay in the plain store.
    virtual QCoro::Task<bool> probe() = 0;
    virtual QCoro::Task<std::optional<QString>> read(const QString &key) = 0;
    virtual QCoro::Task<bool> write(const QString &key, const QString &value) = 0;
    virtual QCoro::Task<bool> remove(const QString &key) = 0;
};
