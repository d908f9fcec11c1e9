#include "configs/config_product.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

const QStringList &ConfigProduct::settingKeys()
{
    static const QStringList keys = {
        QStringLiteral("auth_base_url"),      QStringLiteral("terminals_base_url"),
        QStringLiteral("payloads_base_url"),  QStringLiteral("service_password"),
        QStringLiteral("loki_base_url"),      QStringLiteral("loki_user"),
        QStringLiteral("loki_password"),      QStringLiteral("sentry_dsn"),
        QStringLiteral("default_settings_pin"), QStringLiteral("debug_config_url"),
        QStringLiteral("debug_config_secret"), QStringLiteral("figma_api_base_url"),
        QStringLiteral("figma_token"),        QStringLiteral("health_port"),
        QStringLiteral("allow_insecure_http"), QStringLiteral("broker_tls"),
        QStringLiteral("broker_ca_file"),
    };
    return keys;
}

ConfigProduct::ConfigProduct(QHash<QString, QString> settings) : m_settings(std::move(settings)) {}

QString ConfigProduct::defaultConfigFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/guest-screen.conf");
}

ConfigProduct ConfigProduct::fromProcess(const QStringList &arguments)
{
    const auto environment = QProcessEnvironment::systemEnvironment();
    QString file;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--config="))) {
            file = argument.mid(int(qstrlen("--config=")));
        }
    }
    if (file.isEmpty()) {
        file = environment.value(QStringLiteral("GUEST_SCREEN_CONFIG"));
    }
    if (file.isEmpty()) {
        file = defaultConfigFile();
    }
    return fromSources(file, environment);
}

ConfigProduct ConfigProduct::fromSources(const QString &configFile, const QProcessEnvironment &environment)
{
    QHash<QString, QString> values;
    if (!configFile.isEmpty() && QFileInfo::exists(configFile)) {
        QSettings file(configFile, QSettings::IniFormat);
        for (const QString &key : settingKeys()) {
            const QVariant value = file.value(key);
            if (value.isValid()) {
                // A value with commas reads as a list in INI files; keep its text.
                values.insert(key, value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                          : value.toString());
            }
        }
    }
    for (const QString &key : settingKeys()) {
        const QString name = QStringLiteral("GUEST_SCREEN_") + key.toUpper();
        if (environment.contains(name)) {
            values.insert(key, environment.value(name));
        }
    }
    ConfigProduct config(std::move(values));
    config.m_configFile = configFile;
    return config;
}

quint16 ConfigProduct::healthPort() const
{
    bool ok = false;
    const uint port = setting(QStringLiteral("health_port")).trimmed().toUInt(&ok);
    return ok && port <= 65535 ? quint16(port) : quint16(0);
}
