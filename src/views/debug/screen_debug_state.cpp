/*
 * Passes the settings page's taps to the services and reads most shown values back from them, so
 * the page itself keeps little more than the text of its edit fields. Two coroutines change the
 * build configuration. loadBuildConfig() fetches first and saves the URL, the secret and the debug
 * mode only on success; useBuiltInConfig() clears them first, initialises the configuration again
 * and ends with the close callback. Either may still be waiting when the page is destroyed, so
 * after the wait they reach it only through a QPointer.
 */
#include "views/debug/screen_debug_state.h"

#include "quorel/models/quorel_events.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_auth.h"
#include "views/debug/debug_config_secret.h"
#include "views/service/screen_logs_state.h"
#include "configs/config.h"
#include "support/async/attempt.h"
#include "support/async/run_detached.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger_extension.h"
#include "support/rest/any_error.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/progress_presenter.h"

namespace {

// Storage keys used by the constructor and both configuration flows; under a changed key, values
// saved earlier would no longer be found.
const QString kKeyDebugUrl = QStringLiteral("ServiceQuorelAdapter.keyDebugUrl");
const QString kKeyDebugSecret = QStringLiteral("ServiceQuorelAdapter.keyDebugSecret");

// The order is that of the pills, and taps come back as positions in it. The strings are values as
// well as labels: they are compared with the override and handed to the design service.
const QStringList kPresets = {QStringLiteral("basic"), QStringLiteral("classic"), QStringLiteral("modern")};
const QStringList kThemes = {QStringLiteral("light"), QStringLiteral("dark")};

// "Default" (no override) and the choices, the one equal to the override selected.
QVariantList pills(const QStringList &choices, const std::optional<QString> &override)
{
    QVariantList list;
    // Selected only without an override. An override that is not among the choices leaves every
    // pill unselected.
    list.append(QVariantMap{{QStringLiteral("label"), QStringLiteral("Default")},
                            {QStringLiteral("selected"), !override.has_value()}});
    for (const QString &choice : choices) {
        list.append(QVariantMap{{QStringLiteral("label"), choice},
                                {QStringLiteral("selected"), override.has_value() && *override == choice}});
    }
    return list;
}

// Undoes the shift made by pills(), where Default takes position 0. For kPresets, index 2 reads
// choices.at(1), "classic", and 3 is the last valid one; 0, a negative index or 4 gives nullopt,
// meaning no override.
std::optional<QString> pillChoice(const QStringList &choices, int index)
{
    if (index <= 0 || index > choices.size()) {
        return std::nullopt;
    }
    return choices.at(index - 1);
}

} // namespace

QUrl ScreenDebugState::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/debug/ScreenDebug.qml"));
}

QCoro::Task<> ScreenDebugState::show(ViewServices services)
{
    // The lambda holds its own copy of the services, so it can still be called after the page is
    // destroyed.
    auto *state = new ScreenDebugState(services, [services] { services.closeApplication(QStringLiteral("встроенный конфиг")); });
    co_await services.navigator()->pushSliding(viewSource(), QString::fromLatin1(routeName), state);
}

ScreenDebugState::ScreenDebugState(const ViewServices &services, std::function<void()> closeApplication, QObject *parent)
    : QObject(parent), m_services(services), m_debug(services.debug()), m_closeApplication(std::move(closeApplication))
{
    auto storage = services.storage();
    m_configUrl = storage->getString(kKeyDebugUrl);
    // The stored key is never shown: a technician types one, or the stored one goes to the
    // stored server alone (DebugConfigSecret).
    m_slowRequestsUrl = m_debug->getSlowRequestsUrl();
    m_slowRequestsMs = m_debug->getSlowRequestsMs();
    // These bring in changes made outside the page. With `this` as the receiver, Qt drops both
    // connections when the page is destroyed.
    connect(services.design().get(), &ServiceQuorelDesign::designChanged, this, &ScreenDebugState::changed);
    connect(m_debug.get(), &ServiceQuorelDebug::debugEnabledChanged, this, &ScreenDebugState::changed);
}

QVariantMap ScreenDebugState::texts()
{
    return {
        {QStringLiteral("logs"), QStringLiteral("Логи")},
        {QStringLiteral("config"), QStringLiteral("Конфиг")},
        {QStringLiteral("useDefaultConfig"), QStringLiteral("Использовать стандартный конфиг")},
        {QStringLiteral("url"), QStringLiteral("Url")},
        {QStringLiteral("secret"), QStringLiteral("Secret")},
        {QStringLiteral("loadConfig"), QStringLiteral("Загрузить конфиг")},
        {QStringLiteral("builtInConfig"), QStringLiteral("Использовать встроенный конфиг")},
        {QStringLiteral("figma"), QStringLiteral("Figma")},
        {QStringLiteral("slowRequestsTitle"), QStringLiteral("Замедление запросов")},
        {QStringLiteral("slowRequests"), QStringLiteral("Замедлять запросы")},
        {QStringLiteral("slowRequestsUrl"), QStringLiteral("url или его часть")},
        {QStringLiteral("slowRequestsMs"), QStringLiteral("Миллисекунды (1сек = 1000мс)")},
        {QStringLiteral("misc"), QStringLiteral("Разное")},
        {QStringLiteral("savedLogsInFile"), QStringLiteral("Сохранять логи в файл")},
        {QStringLiteral("debugIcon"), QStringLiteral("Показывать значок отладки")},
        {QStringLiteral("reset"), QStringLiteral("Сбросить")},
    };
}

QString ScreenDebugState::currentPresetText() const
{
    return QStringLiteral("Current preset: ") + m_services.design()->presetName();
}

QVariantList ScreenDebugState::presetButtons() const
{
    return pills(kPresets, m_services.design()->presetOverride());
}

QString ScreenDebugState::currentThemeText() const
{
    const auto &theme = m_services.design()->designConfig().colorTheme;
    return QStringLiteral("Current theme: ") + (theme ? ColorThemeText::toText(*theme) : QStringLiteral("null"));
}

QVariantList ScreenDebugState::themeButtons() const
{
    return pills(kThemes, m_services.design()->colorThemeOverride());
}

bool ScreenDebugState::useDefaultConfig() const
{
    return m_debug->isUseDefaultConfig();
}

bool ScreenDebugState::showBuiltInConfig() const
{
    return ServiceQuorelBuildConfig::debugMode() && m_services.buildConfig()->hasBuildConfig();
}

void ScreenDebugState::setConfigUrl(const QString &text)
{
    // An unchanged text emits nothing, so a field that writes back the value it was just given
    // does not start another round of notifications.
    if (m_configUrl != text) {
        m_configUrl = text;
        emit configFieldsChanged();
    }
}

void ScreenDebugState::setConfigSecret(const QString &text)
{
    if (m_configSecret != text) {
        m_configSecret = text;
        emit configFieldsChanged();
    }
}

bool ScreenDebugState::slowRequests() const
{
    return m_debug->isSlowRequests();
}

bool ScreenDebugState::savedLogsInFile() const
{
    return m_debug->isSavedLogsInFile();
}

bool ScreenDebugState::debugIcon() const
{
    return m_debug->isDebugEnabled();
}

void ScreenDebugState::onLogsTap()
{
    runDetached(ScreenLogsState::show(m_services, {QStringLiteral("Request"), QStringLiteral("ToolsStorage"), QString()}),
                QStringLiteral("ScreenLogsState.show"));
}

void ScreenDebugState::onPresetTap(int index)
{
    m_services.design()->setDesignConfigType(pillChoice(kPresets, index));
    emit changed();
}

void ScreenDebugState::onThemeTap(int index)
{
    m_services.design()->setDesignConfigColor(pillChoice(kThemes, index));
    emit changed();
}

void ScreenDebugState::onUseDefaultConfigChanged(bool value)
{
    // The flag is set before the design service is told and the event is posted, so whoever reads
    // it in response gets the new value.
    m_debug->setUseDefaultConfig(value);
    m_services.design()->onBuildConfigUpdate();
    m_services.events()->post(EventDesignUpdate());
    emit changed();
}

void ScreenDebugState::onLoadConfigTap()
{
    runDetached(loadBuildConfig(), QStringLiteral("ScreenDebugState.onTapLoadBuildConfig"));
}

QCoro::Task<> ScreenDebugState::loadBuildConfig()
{
    QPointer<ScreenDebugState> self(this);
    // The services outlive the page, which may be gone after the wait.
    const ViewServices services = m_services;
    // The URL and the secret are held in locals across the wait: the pair saved afterwards is the
    // pair used for the fetch, even if the fields are edited meanwhile.
    const QString url = m_configUrl;
    auto stored = services.storage();
    const std::optional<QString> storedUrl = stored->getStringNullable(kKeyDebugUrl);
    // The fallback URL and secret come from the same place: both from storage when a URL is
    // stored, otherwise both from the config. Taking one from each would match a secret with a
    // server it does not belong to.
    const QString secret = storedUrl ? DebugConfigSecret::choose(m_configSecret, url, *storedUrl, stored->getString(kKeyDebugSecret))
                                     : DebugConfigSecret::choose(m_configSecret, url, services.config()->debugConfigUrl(),
                                                                 services.config()->debugConfigSecret());
    auto progress = services.progress();
    const QString progressKey = progress->show(false, {});
    auto service = services.buildConfig();
    // attempt() hands a failure back as an Outcome, so the progress is hidden on both paths before
    // the result is looked at.
    Outcome<BuildConfig> config = co_await attempt(service->fetchFromBackEnd(secret, url));
    progress->hide(progressKey);
    // Returning here leaves the earlier URL, secret, mode and configuration in force, since
    // nothing has been written yet.
    if (!config.isSuccess()) {
        logE(QStringLiteral("Failed update build config"), config.error().toString());
        services.messages()->showError(QStringLiteral("Не удалось обновить build config. Ошибка в логах"));
        co_return;
    }
    // The source and mode are set before the new configuration is installed, and the event is
    // posted last, so its listeners find all of it in place.
    ServiceQuorelBuildConfig::setDebugUrl(url);
    ServiceQuorelBuildConfig::setDebugSecret(secret);
    ServiceQuorelBuildConfig::setDebugMode(true);
    auto storage = services.storage();
    storage->putString(kKeyDebugUrl, url);
    storage->putString(kKeyDebugSecret, secret);
    service->setBuildConfig(std::move(config.value()));
    services.events()->post(EventDesignUpdate());
    // Only this signal needs the page; saving and messages go through the local services and
    // happen even if it was closed.
    if (self) {
        emit self->changed();
    }
    services.messages()->showMessage(QStringLiteral("Конфиг обновлен"));
}

void ScreenDebugState::onBuiltInConfigTap()
{
    runDetached(useBuiltInConfig(), QStringLiteral("ScreenDebugState.useBuiltInConfig"));
}

QCoro::Task<> ScreenDebugState::useBuiltInConfig()
{
    QPointer<ScreenDebugState> self(this);
    // The debug source, the stored pair and the debug mode are all cleared before init() runs, so
    // it starts without them.
    ServiceQuorelBuildConfig::resetDebugSource();
    auto storage = m_services.storage();
    storage->remove(kKeyDebugUrl);
    storage->remove(kKeyDebugSecret);
    setConfigUrl(QString());
    setConfigSecret(QString());
    ServiceQuorelBuildConfig::setDebugMode(false);
    // Copied while the page surely exists: after the wait `this` may be gone, yet the callback
    // must still run.
    auto closeApplication = m_closeApplication;
    auto buildConfig = m_services.buildConfig();
    co_await buildConfig->init();
    if (self) {
        emit self->changed();
    }
    // Calling an empty std::function throws, so a page created without a callback skips this step.
    if (closeApplication) {
        closeApplication();
    }
}

void ScreenDebugState::onSlowRequestsChanged(bool value)
{
    m_debug->setSlowRequests(value);
    emit changed();
}

void ScreenDebugState::onSlowRequestsUrlEdited(const QString &text)
{
    // No signal follows, because the property is CONSTANT: the field keeps its own text after the
    // first fill, and each edit goes to the service. The milliseconds below work the same way,
    // passed on as text.
    m_debug->setSlowRequestsUrl(text);
}

void ScreenDebugState::onSlowRequestsMsEdited(const QString &text)
{
    m_debug->setSlowRequestsMs(text);
}

void ScreenDebugState::onSavedLogsInFileChanged()
{
    QPointer<ScreenDebugState> self(this);
    // The service and the page pointer are passed as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda, which is destroyed at the
    // end of this statement, while the coroutine may still be waiting.
    runDetached(
        [](std::shared_ptr<ServiceQuorelDebug> debug, QPointer<ScreenDebugState> page) -> QCoro::Task<> {
            co_await debug->switchSavedLogsInFile();
            if (page) {
                emit page->changed();
            }
        }(m_debug, self),
        QStringLiteral("ServiceQuorelDebug.switchSavedLogsInFile"));
    // Makes the page read the value again without waiting for the coroutine, which emits once more
    // when the switch is done.
    emit changed();
}

void ScreenDebugState::onDebugIconChanged(bool value)
{
    // Emits nothing itself: the page is refreshed by debugEnabledChanged, connected in the
    // constructor.
    m_debug->setDebugEnabled(value);
}

void ScreenDebugState::onResetTap()
{
    m_services.auth()->clearApp();
}
