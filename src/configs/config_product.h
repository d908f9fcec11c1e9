#pragma once

#include "configs/config.h"

#include <QHash>
#include <QProcessEnvironment>
#include <QStringList>

// The one product configuration. Constants are the product's; settings come from a file and
// the environment, the environment winning. The file is the `--config=FILE` option, else
// $GUEST_SCREEN_CONFIG, else "guest-screen.conf" in the platform's configuration location;
// its values are read as written (SettingsFile). An environment variable is GUEST_SCREEN_
// followed by the key in capitals. No secret has a value in the code: a missing setting is
// empty.
class ConfigProduct final : public Config {
public:
    // Where the settings file was named.
    enum class FileSource { Option, Environment, Default };

    // Reads the settings for this process: `optionFile` is the --config option's file (empty
    // when not given), then the environment.
    static ConfigProduct fromProcess(const QString &optionFile);
    // Reads the settings from an explicit file and environment.
    static ConfigProduct fromSources(const QString &configFile, const QProcessEnvironment &environment,
                                     FileSource source = FileSource::Option);
    // Settings given directly (tests).
    explicit ConfigProduct(QHash<QString, QString> settings = {});

    static const QStringList &settingKeys();
    static QString defaultConfigFile();

    QString setting(const QString &key) const { return m_settings.value(key); }
    QString configFile() const { return m_configFile; }
    // Why the settings file could not be read; empty when it was.
    QString fileError() const { return m_fileError; }
    FileSource fileSource() const { return m_fileSource; }

    QList<Note> startNotes() const override;

    QString authBaseUrl() const override { return setting(QStringLiteral("auth_base_url")); }
    QString terminalsBaseUrl() const override { return setting(QStringLiteral("terminals_base_url")); }
    QString payloadsBaseUrl() const override { return setting(QStringLiteral("payloads_base_url")); }

    QString authRealm() const override { return QStringLiteral("master"); }
    QString authClientId() const override { return QStringLiteral("services-cli"); }
    QString authUserName() const override { return QStringLiteral("guest-screen-app"); }
    QString servicePassword() const override { return setting(QStringLiteral("service_password")); }

    QString componentKey() const override { return QStringLiteral("guest-screen-app"); }
    QString languageCode() const override { return QStringLiteral("ru"); }
    QString brandSlug() const override { return {}; }
    QString currencySign() const override { return QStringLiteral("₽"); }
    bool cameraDetectionEnabled() const override { return false; }
    bool remoteLogShippingEnabled() const override { return true; }

    QString lokiBaseUrl() const override { return setting(QStringLiteral("loki_base_url")); }
    QString lokiUser() const override { return setting(QStringLiteral("loki_user")); }
    QString lokiPassword() const override { return setting(QStringLiteral("loki_password")); }

    QString sentryDsn() const override { return setting(QStringLiteral("sentry_dsn")); }
    QString defaultSettingsPin() const override { return setting(QStringLiteral("default_settings_pin")); }

    QString debugConfigUrl() const override { return setting(QStringLiteral("debug_config_url")); }
    QString debugConfigSecret() const override { return setting(QStringLiteral("debug_config_secret")); }

    // 0 unless the setting is a port number (1 to 65535).
    quint16 healthPort() const override;

    QString figmaApiBaseUrl() const override { return setting(QStringLiteral("figma_api_base_url")); }
    QString figmaToken() const override { return setting(QStringLiteral("figma_token")); }

    QString brokerTls() const override { return setting(QStringLiteral("broker_tls")); }
    QString brokerCaFile() const override { return setting(QStringLiteral("broker_ca_file")); }

    // "true" (any case, blanks around it ignored) and nothing else.
    bool allowInsecureHttp() const override
    {
        return setting(QStringLiteral("allow_insecure_http")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

private:
    QHash<QString, QString> m_settings;
    QString m_configFile;
    QString m_fileError;
    FileSource m_fileSource = FileSource::Option;
};
