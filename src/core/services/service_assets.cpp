/*
 * Probes application assets once at start-up and answers later whether a given one could be read.
 * The asset list is parsed into a name-to-path table, each path is tried, and the result goes into
 * a path-to-result table that lookups consult without touching the files again. The preloader
 * image takes the same probing route, and font loading is started last, detached from the
 * start-up. A broken list is reported and start-up carries on without it.
 */
#include "core/services/service_assets.h"

#include "quorel/fonts/fonts_loader.h"
#include "quorel/models/quorel_events.h"
#include "quorel/services/service_quorel_build_config.h"
#include "support/app/app_assets.h"
#include "support/async/run_detached.h"
#include "support/json/json.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"

#include <stdexcept>

ServiceAssets::ServiceAssets(std::shared_ptr<ServiceQuorelBuildConfig> buildConfigs,
                             std::shared_ptr<ToolsEventBus> eventBus, QString assetListPath, QObject *parent)
    : QObject(parent),
      m_buildConfigs(std::move(buildConfigs)),
      m_assetListPath(std::move(assetListPath)),
      m_eventBus(std::move(eventBus))
{
}

QCoro::Task<> ServiceAssets::init()
{
    if (m_initialised) {
        logT(QStringLiteral("Skip - already init"));
        co_return;
    }
    // Set before any work, so a start-up whose asset list failed is not retried by a second call.
    m_initialised = true;

    loadAssets();

    // The configuration of this moment: one loaded later on the debug screen reloads neither
    // assets nor fonts.
    const BuildConfig buildConfig = m_buildConfigs->hasBuildConfig() ? m_buildConfigs->getBuildConfig() : BuildConfig();
    const QString preloader = buildConfig.generalConfig.designConfig.preloaderFile().value_or(QString());
    // Keeps what follows the last slash: "a/b/wait.gif" gives "wait.gif", and a name without a
    // slash stays whole. An empty value or one ending in a slash gives an empty name and is
    // skipped below.
    const QString preloaderName = preloader.section(QLatin1Char('/'), -1);
    if (!preloaderName.isEmpty()) {
        loadAsset(QStringLiteral("assets/images/") + preloaderName);
    }

    // Started, not awaited: the first frames may draw with the fallback family.
    runDetached(FontsLoader::loadFonts(buildConfig), QStringLiteral("FontsLoader.loadFonts"));

    m_designUpdate = EventSubscription(m_eventBus->subscribe<EventDesignUpdate>([](const EventDesignUpdate &) {}));
}

void ServiceAssets::loadAssets()
{
    try {
        const auto bytes = AppAssets::read(m_assetListPath);
        if (!bytes) {
            throw std::runtime_error("asset " + m_assetListPath.toStdString() + " not found");
        }
        // Entries are collected aside and taken over only after the whole list has decoded, so one
        // non-string value rejects the list instead of leaving half of it. A blank file counts as
        // an empty list, not as an error.
        QHash<QString, QString> listed;
        if (!bytes->trimmed().isEmpty()) {
            const Json json = JsonRead::requireObject(JsonText::parse(*bytes));
            for (auto entry = json.begin(); entry != json.end(); ++entry) {
                if (!entry.value().is_string()) {
                    throw JsonDecodeError(entry.key(), "expected string, got " + JsonText::typeName(entry.value()));
                }
                listed.insert(JsonText::toQString(entry.key()), JsonText::toQString(entry.value().get<std::string>()));
            }
        }
        m_listed = listed;
    } catch (const std::exception &error) {
        logE(QStringLiteral("Failed load assets"), error);
        ErrorReports::captureException(error);
        return;
    }
    for (const QString &path : std::as_const(m_listed)) {
        loadAsset(path);
    }
}

bool ServiceAssets::loadAsset(const QString &path)
{
    logI(QStringLiteral("Попытка загрузить файл: ") + path);
    // The bytes are discarded; only whether the read succeeded is kept.
    if (!AppAssets::read(path)) {
        m_loaded.insert(path, false);
        logI(QStringLiteral("Ошибка при загрузке файла: ") + path + QStringLiteral(". Файл не существует или недоступен."));
        return false;
    }
    m_loaded.insert(path, true);
    logI(QStringLiteral("Файл ") + path + QStringLiteral(" успешно загружен"));
    return true;
}

bool ServiceAssets::isAssetExists(const QString &pathOrName) const
{
    // A recorded path decides at once, even when its result is false; the name table is asked only
    // for unknown paths. With "logo" listed as "assets/images/logo.png", both spellings give the
    // same answer.
    const auto byPath = m_loaded.constFind(pathOrName);
    if (byPath != m_loaded.constEnd()) {
        return *byPath;
    }
    const auto listed = m_listed.constFind(pathOrName);
    if (listed != m_listed.constEnd()) {
        return m_loaded.value(*listed, false);
    }
    return false;
}

void ServiceAssets::onDispose()
{
    // The subscription goes before this object's share of the bus it was made on.
    m_designUpdate.reset();
    m_eventBus.reset();
}
