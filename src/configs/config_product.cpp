/*
 * Gathers the settings from one file and the environment into a single map and describes the
 * outcome for the start-up log. fromProcess() chooses the file, and fromSources() reads it first
 * and lays the environment over it. A file that cannot be read does not stop this: its error text
 * is kept beside the values, and startNotes() later turns it into a note.
 */
#include "configs/config_product.h"

#include "configs/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const QStringList &ConfigProduct::settingKeys()
{
    // This list filters both sources: a key missing here is dropped from the file and never looked
    // up in the environment, so its getter would return an empty string. A new setting needs its
    // entry here.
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

ConfigProduct ConfigProduct::fromProcess(const QString &optionFile)
{
    const auto environment = QProcessEnvironment::systemEnvironment();
    // Just one file is tried. If the named one cannot be read, the next place is not consulted.
    if (!optionFile.isEmpty()) {
        return fromSources(optionFile, environment, FileSource::Option);
    }
    const QString named = environment.value(QStringLiteral("GUEST_SCREEN_CONFIG"));
    // A variable that is set but empty counts as not given.
    if (!named.isEmpty()) {
        return fromSources(named, environment, FileSource::Environment);
    }
    return fromSources(defaultConfigFile(), environment, FileSource::Default);
}

ConfigProduct ConfigProduct::fromSources(const QString &configFile, const QProcessEnvironment &environment,
                                         FileSource source)
{
    QHash<QString, QString> values;
    QString fileError;
    if (!configFile.isEmpty()) {
        SettingsFile::Result file = SettingsFile::read(configFile);
        fileError = file.error;
        for (const QString &key : settingKeys()) {
            if (file.values.contains(key)) {
                values.insert(key, file.values.value(key));
            }
        }
    }
    for (const QString &key : settingKeys()) {
        // "health_port" is looked up as GUEST_SCREEN_HEALTH_PORT.
        const QString name = QStringLiteral("GUEST_SCREEN_") + key.toUpper();
        // The test is for presence, not content: a variable set to an empty text replaces the
        // file's value with an empty one.
        if (environment.contains(name)) {
            values.insert(key, environment.value(name));
        }
    }
    // The constructor takes the values alone, so the file's name, error and source are filled in
    // afterwards; startNotes() depends on all three.
    ConfigProduct config(std::move(values));
    config.m_configFile = configFile;
    config.m_fileError = fileError;
    config.m_fileSource = source;
    return config;
}

QList<Config::Note> ConfigProduct::startNotes() const
{
    QList<Note> notes;
    if (m_configFile.isEmpty()) {
        notes.append({false, QStringLiteral("Settings file: none, settings from the environment only")});
    } else if (m_fileError.isEmpty()) {
        notes.append({false, QStringLiteral("Settings file [%1]").arg(m_configFile)});
    } else if (m_fileSource == FileSource::Default && !QFileInfo::exists(m_configFile)) {
        // No file where the platform keeps one: the environment gives the settings.
        notes.append({false, QStringLiteral("Settings file [%1] does not exist: settings from the environment only")
                                 .arg(m_configFile)});
    } else {
        notes.append({true, QStringLiteral("Settings file [%1] cannot be read (%2): settings from the environment only")
                                .arg(m_configFile, m_fileError)});
    }
    const QString port = setting(QStringLiteral("health_port")).trimmed();
    // healthPort() returns 0 both for "off" and for an unusable value, so the written text tells
    // them apart: empty or "0" stays silent, "abc" or "70000" gives the note.
    if (!port.isEmpty() && port != QLatin1String("0") && healthPort() == 0) {
        notes.append({true, QStringLiteral("Health pages are off: health_port [%1] is not a port (1 to 65535)").arg(port)});
    }
    return notes;
}

quint16 ConfigProduct::healthPort() const
{
    bool ok = false;
    const uint port = setting(QStringLiteral("health_port")).trimmed().toUInt(&ok);
    // The range is checked before narrowing, since 70000 cast to quint16 would become port 4464.
    return ok && port >= 1 && port <= 65535 ? quint16(port) : quint16(0);
}
