#pragma once

#include "support/events/tools_event_bus.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class ServiceQuorelBuildConfig;

// Knows which application assets could be loaded: the images listed in the asset list
// ("assets/build_assets.json", name -> asset path) and the busy indicator's image named by the
// design ("preloader_file", looked up under "assets/images/"). Its start-up also starts font
// loading for the build configuration of that moment. A registry singleton, built with the build
// configuration and the event bus.
class ServiceAssets : public QObject {
    Q_OBJECT

public:
    static inline const QString kAssetListPath = QStringLiteral("assets/build_assets.json");

    ServiceAssets(std::shared_ptr<ServiceQuorelBuildConfig> buildConfigs, std::shared_ptr<ToolsEventBus> eventBus,
                  QString assetListPath = kAssetListPath, QObject *parent = nullptr);

    // Loads the listed assets and the busy indicator's image, then starts font loading without
    // waiting for it. Runs once; later calls only log.
    QCoro::Task<> init();

    // Whether the asset loaded: `pathOrName` as an asset path, else as a name of the asset list.
    // False for anything never loaded.
    Q_INVOKABLE bool isAssetExists(const QString &pathOrName) const;

    void onDispose();

private:
    void loadAssets();
    // Reads the asset and records whether that worked.
    bool loadAsset(const QString &path);

    std::shared_ptr<ServiceQuorelBuildConfig> m_buildConfigs;
    QString m_assetListPath;
    bool m_initialised = false;
    // Asset path -> whether it loaded.
    QHash<QString, bool> m_loaded;
    // Name -> asset path, from the asset list.
    QHash<QString, QString> m_listed;
    // The bus outlives the subscription on it, whatever order the registry releases them in.
    std::shared_ptr<ToolsEventBus> m_eventBus;
    EventSubscription m_designUpdate;
};
