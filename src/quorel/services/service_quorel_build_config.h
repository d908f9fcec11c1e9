#pragma once

#include "quorel/models/build_config.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// Holds the build configuration and has the design follow it. Start-up loads the application
// asset "assets/build_config.json"; the debug settings screen can replace it with one fetched from
// the configuration server. A registry singleton.
class ServiceQuorelBuildConfig {
public:
    // Rebuilds the design from the configuration just stored (the registry's design,
    // ServiceQuorelDesign::onBuildConfigUpdate); may throw.
    using DesignRebuild = std::function<void()>;
    // The settings the debug source starts from, read when asked.
    struct DebugDefaults {
        QString url;
        QString secret;
    };

    // `rebuildDesign` follows every stored configuration; `assetPath`: the compiled-in document
    // read at start-up.
    explicit ServiceQuorelBuildConfig(DesignRebuild rebuildDesign, QString assetPath = defaultAssetPath())
        : m_rebuildDesign(std::move(rebuildDesign)), m_assetPath(std::move(assetPath))
    {
    }

    // Loads the configuration from the application asset. Never fails: when the asset cannot be
    // read and no configuration is held yet, an empty one is kept and the design stays the
    // built-in one.
    QCoro::Task<> init();

    // Reads, parses and applies the asset; false (logged) when that fails. When only the design
    // rebuild fails, the configuration stays stored.
    QCoro::Task<bool> initFromFile();

    // GET `url` ("http://" turned into "https://") with the header Authorization: `secret`, and
    // the body read as a build configuration. Stores nothing. Throws BuildConfigFetchError (no
    // answer, HTTP error status, time-out) or JsonDecodeError (not a build configuration).
    QCoro::Task<BuildConfig> fetchFromBackEnd(QString secret, QString url);

    // Stores `config`, then rebuilds the design from it (the rebuild it was built with).
    // The configuration stays stored when the design rebuild throws.
    void setBuildConfig(BuildConfig config);

    bool hasBuildConfig() const { return m_buildConfig.has_value(); }
    // The configuration in force. Throws std::logic_error before the first one was stored.
    const BuildConfig &getBuildConfig() const;

    // The debug configuration endpoint, the Authorization value sent to it, and whether the
    // configuration in force came from there. URL and secret default to the settings
    // "debug_config_url" and "debug_config_secret" (as the registration's setDebugDefaults reads
    // them); the debug mode starts false. Process-wide, never persisted.
    static QString debugUrl();
    static void setDebugUrl(const QString &url);
    static QString debugSecret();
    static void setDebugSecret(const QString &secret);
    static bool debugMode();
    static void setDebugMode(bool on);
    // URL and secret back to their settings.
    static void resetDebugSource();
    // Where URL and secret default from (the white-label registration reads the settings).
    static void setDebugDefaults(std::function<DebugDefaults()> defaults);

    static QString defaultAssetPath() { return QStringLiteral("assets/build_config.json"); }
    const QString &assetPath() const { return m_assetPath; }

private:
    DesignRebuild m_rebuildDesign;
    QString m_assetPath;
    std::optional<BuildConfig> m_buildConfig;
};
