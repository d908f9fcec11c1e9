/*
 * Builds the active design from its configuration layers and serves colours and text styles out of
 * it. A rebuild gathers the layers, has them merged, and hands the result to apply(), which
 * replaces the configuration, the active preset, the three full preset objects and the colour
 * table together before it signals. Lookups then dispatch on the active preset and read those
 * objects. Scaled text styles are a cache filled on first read and dropped by a rebuild or by a
 * change of display scale.
 */
#include "quorel/services/service_quorel_design.h"

#include "quorel/models/quorel_events.h"
#include "quorel/services/design_config_builder.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_base_url.h"
#include "quorel/services/service_quorel_build_config.h"
#include "support/ui/service_display_scale.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger_extension.h"
#include "support/storage/tools_storage.h"

namespace {

// Font size of a text style that has none.
constexpr double kDefaultFontSize = 28;

// Walks the schema by position, since the same index addresses the key in the schema and the value
// in the preset. A colour without a value is left out of the map instead of being entered as an
// invalid one.
template <class Preset>
void addColors(QVariantMap &map, const Preset &preset)
{
    const auto &colors = preset.schema().colors;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (const auto &color = preset.colorAt(int(i))) {
            map.insert(QString::fromLatin1(colors[i].key), *color);
        }
    }
}

// Same walk as addColors(), but each style is scaled before it goes in, so the finished map holds
// for one display scale only.
template <class Preset>
void addTextStyles(QVariantMap &map, const Preset &preset, const ServiceQuorelDesign &design)
{
    const auto &styles = preset.schema().textStyles;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (const auto &style = preset.textStyleAt(int(i))) {
            map.insert(QString::fromLatin1(styles[i].key), QVariant::fromValue(design.scaledTextStyle(*style)));
        }
    }
}

} // namespace

std::function<bool()> ServiceQuorelDesign::storedUseDefaultConfig(std::shared_ptr<ToolsStorage> storage)
{
    // The returned function owns a share of the store and so keeps it alive. Initialization is
    // tested first at each call, so getBool() is not reached before the store is ready.
    return [storage = std::move(storage)] {
        return storage->isInitialized() && storage->getBool(ServiceQuorelDebug::keyUseDefaultConfig);
    };
}

ServiceQuorelDesign::ServiceQuorelDesign(Collaborators collaborators, QObject *parent)
    : QObject(parent), m_collaborators(std::move(collaborators))
{
    if (m_collaborators.displayScale) {
        // Passing this as the context object ends the connection when the design is destroyed, so
        // the lambda cannot run on a dead object. Colours and preset objects do not depend on the
        // scale; only the cached styles are dropped, and before the signal, so that a reader it
        // triggers builds them at the new scale.
        connect(m_collaborators.displayScale.get(), &ServiceDisplayScale::scaleChanged, this, [this] {
            m_scaledTextStyles.reset();
            emit textStylesChanged();
        });
    }
    // Gives lookups a complete design to read before the first onBuildConfigUpdate().
    apply(defaultDesignConfig());
}

ServiceQuorelDesign::ServiceQuorelDesign(DesignConfig designConfig, LanguageDesignConfigs languageDesignConfigs,
                                         QObject *parent)
    : QObject(parent), m_languageDesignConfigs(std::move(languageDesignConfigs))
{
    apply(std::move(designConfig));
}

void ServiceQuorelDesign::onBuildConfigUpdate()
{
    logI(QStringLiteral("вызван"));
    std::optional<DesignConfig> brandDesign;
    if (m_collaborators.baseUrl) {
        const Localization localization = m_collaborators.baseUrl->getLocalization();
        // A brand's design counts only when the choice is unambiguous: with one brand its config
        // becomes the brand layer, with none or two the layer stays empty.
        if (localization.brands.size() == 1) {
            brandDesign = localization.brands.first().config;
        }
    }
    // Built into a local first: if this throws, apply() is not reached and the previous design
    // stays whole.
    DesignConfig result = createDesignConfig(brandDesign);
    apply(std::move(result));
    logI(QStringLiteral("результат ") + JsonMask::maskedText(m_designConfig.toJson()));
}

DesignConfig ServiceQuorelDesign::createDesignConfig(const std::optional<DesignConfig> &brandDesign) const
{
    logI(QStringLiteral("вызван"));
    DesignConfigBuilder::Layers layers;
    layers.preset = m_preset;
    layers.colorTheme = m_colorTheme;
    layers.useDefaultConfig = isUseDefaultConfig();
    layers.brand = brandDesign;
    if (m_collaborators.baseUrl) {
        layers.localization = m_collaborators.baseUrl->getLocalization().designConfig;
    }
    // hasBuildConfig() is asked first, so the build layer stays empty until there is a
    // configuration to read.
    if (m_collaborators.buildConfig && m_collaborators.buildConfig->hasBuildConfig()) {
        layers.build = m_collaborators.buildConfig->getBuildConfig().generalConfig.designConfig;
    }
    layers.languageCode = BuildConfig::languageCode();
    // Checks the layers one by one before merging, as they were read; an absent layer is skipped.
    for (const std::optional<DesignConfig> *layer : {&layers.brand, &layers.localization, &layers.build}) {
        if (*layer) {
            logUnknownLayerKeys(**layer, layers.languageCode);
        }
    }

    const DesignConfigBuilder::Merged merged = DesignConfigBuilder::merge(layers);
    // The merge returns its log lines instead of writing them. They are written before finish(),
    // so they are in the log even if that step throws.
    for (const LogLine &line : merged.log) {
        logLine(line);
    }
    DesignConfig result = DesignConfigBuilder::finish(merged.design);
    logI(QStringLiteral("результат ") + JsonMask::maskedText(result.toJson()));
    return result;
}

DesignConfig ServiceQuorelDesign::applyColorTheme(const DesignConfig &config)
{
    return DesignConfigBuilder::applyColorTheme(config);
}

Json ServiceQuorelDesign::mergeMaps(const QList<Json> &maps)
{
    return DesignConfigBuilder::mergeMaps(maps);
}

void ServiceQuorelDesign::setDesignConfigType(std::optional<QString> preset)
{
    // Must be stored before the rebuild, which reads it as a layer. The event comes last, so that
    // listeners find the new design; if the rebuild throws, no event is posted and the override
    // stays for the next rebuild.
    m_preset = std::move(preset);
    onBuildConfigUpdate();
    postDesignUpdate();
}

void ServiceQuorelDesign::setDesignConfigColor(std::optional<QString> colorTheme)
{
    // Same order as in setDesignConfigType(), for the same reason: createDesignConfig() reads this
    // member.
    m_colorTheme = std::move(colorTheme);
    onBuildConfigUpdate();
    postDesignUpdate();
}

void ServiceQuorelDesign::postDesignUpdate()
{
    if (m_collaborators.events) {
        m_collaborators.events->post(EventDesignUpdate());
    }
}

void ServiceQuorelDesign::setUseDefaultConfigSource(std::function<bool()> source)
{
    // Starts no rebuild: the new source is first asked at the next one, or by a direct call of
    // isUseDefaultConfig().
    m_collaborators.useDefaultConfig = std::move(source);
}

bool ServiceQuorelDesign::isUseDefaultConfig() const
{
    // The function is tested before the call because calling an empty std::function throws; no
    // source means off.
    return m_collaborators.useDefaultConfig && m_collaborators.useDefaultConfig();
}

QString ServiceQuorelDesign::presetName() const
{
    switch (m_activePreset) {
    case DesignPreset::classic:
        return QStringLiteral("classic");
    case DesignPreset::modern:
        return QStringLiteral("modern");
    // Leaves the switch to reach the shared return below, so that the function returns a value on
    // every path.
    case DesignPreset::basic:
        break;
    }
    return QStringLiteral("basic");
}

ColorTheme ServiceQuorelDesign::getColorTheme() const
{
    if (m_designConfig.colorTheme) {
        return *m_designConfig.colorTheme;
    }
    return configSwitch([](const DesignConfigBasic &) { return ColorTheme::light; },
                        [](const DesignConfigClassic &) { return ColorTheme::dark; },
                        [](const DesignConfigModern &) { return ColorTheme::light; });
}

double ServiceQuorelDesign::dividerSize() const
{
    return configSwitch([](const DesignConfigBasic &) { return 1.0; }, [](const DesignConfigClassic &) { return 1.5; },
                        [](const DesignConfigModern &) { return 2.0; });
}

QColor ServiceQuorelDesign::color(ColorKey key) const
{
    // One key has its own position in each preset, so the index is resolved inside the branch of
    // the active preset. A colour that is not set comes out as an invalid QColor.
    return configSwitch([&](const DesignConfigBasic &preset) { return preset.colorAt(key.index(DesignPreset::basic)); },
                        [&](const DesignConfigClassic &preset) { return preset.colorAt(key.index(DesignPreset::classic)); },
                        [&](const DesignConfigModern &preset) { return preset.colorAt(key.index(DesignPreset::modern)); })
        .value_or(QColor());
}

QColor ServiceQuorelDesign::colorSwitch(BasicColorKey basic, ClassicColorKey classic, ModernColorKey modern) const
{
    return configSwitch([&](const DesignConfigBasic &preset) { return preset.color(basic); },
                        [&](const DesignConfigClassic &preset) { return preset.color(classic); },
                        [&](const DesignConfigModern &preset) { return preset.color(modern); });
}

TextStyle ServiceQuorelDesign::unscaledTextStyle(TextStyleKey key) const
{
    // By pointer: the style is copied once, here.
    const std::optional<TextStyle> *style = configSwitch(
        [&](const DesignConfigBasic &preset) { return &preset.textStyleAt(key.index(DesignPreset::basic)); },
        [&](const DesignConfigClassic &preset) { return &preset.textStyleAt(key.index(DesignPreset::classic)); },
        [&](const DesignConfigModern &preset) { return &preset.textStyleAt(key.index(DesignPreset::modern)); });
    // The pointer leads to a style held by the active preset, so it must not be kept beyond this
    // call: apply() replaces those objects. A style that is not set becomes a default TextStyle.
    return *style ? **style : TextStyle();
}

TextStyle ServiceQuorelDesign::textStyle(TextStyleKey key) const
{
    return scaledTextStyle(unscaledTextStyle(key));
}

TextStyle ServiceQuorelDesign::textStyleSwitch(BasicTextStyleKey basic, ClassicTextStyleKey classic,
                                               ModernTextStyleKey modern) const
{
    return textSwitch([&](const DesignConfigBasic &preset) { return preset.textStyle(basic); },
                      [&](const DesignConfigClassic &preset) { return preset.textStyle(classic); },
                      [&](const DesignConfigModern &preset) { return preset.textStyle(modern); });
}

std::optional<QColor> ServiceQuorelDesign::findColor(const QString &key) const
{
    // Tells two empty results apart: a key missing from the schema gives index -1 or lower and is
    // logged, while a known key without a colour returns nothing silently. The test also keeps a
    // negative index away from colorAt(). One lambda serves all three presets, as it takes them by
    // their common type.
    bool known = true;
    const auto find = [&](const DesignPresetOptional &preset) -> std::optional<QColor> {
        const int index = preset.schema().colorIndex(key);
        known = index >= 0;
        return known ? preset.colorAt(index) : std::nullopt;
    };
    const auto color = configSwitch(find, find, find);
    if (!known) {
        logUnknownKey(QStringLiteral("цвета"), key, presetName());
    }
    return color;
}

std::optional<TextStyle> ServiceQuorelDesign::findTextStyle(const QString &key) const
{
    bool known = true;
    const auto find = [&](const DesignPresetOptional &preset) -> std::optional<TextStyle> {
        const int index = preset.schema().textStyleIndex(key);
        known = index >= 0;
        return known ? preset.textStyleAt(index) : std::nullopt;
    };
    // Works as in findColor(). The style comes back at its own size, so a caller that draws with
    // it has to pass it through scaledTextStyle().
    auto style = configSwitch(find, find, find);
    if (!known) {
        logUnknownKey(QStringLiteral("стиля текста"), key, presetName());
    }
    return style;
}

void ServiceQuorelDesign::logUnknownLayerKeys(const DesignConfig &layer, const QString &languageCode) const
{
    // A generic lambda, because the three presets are optionals of different types. One that the
    // layer does not carry is skipped.
    const auto check = [&](const auto &preset) {
        if (!preset) {
            return;
        }
        const DesignPresetSchema &schema = preset->schema();
        const QString presetName = QString::fromLatin1(schema.name);
        for (const QString &key : preset->droppedKeys()) {
            logUnknownKey(QStringLiteral("дизайна"), key, presetName);
        }
        if (!preset->languages) {
            return;
        }
        for (const auto &[code, styles] : *preset->languages) {
            // Only the language in use is checked: with "ru" active, an unknown style key under
            // another code is not reported.
            if (code != languageCode) {
                continue;
            }
            for (const auto &style : styles) {
                if (schema.textStyleIndex(style.first) < 0) {
                    logUnknownKey(QStringLiteral("стиля текста"), style.first, presetName);
                }
            }
        }
    };
    check(layer.designConfigBasic);
    check(layer.designConfigClassic);
    check(layer.designConfigModern);
}

void ServiceQuorelDesign::logUnknownKey(const QString &kind, const QString &key, const QString &preset) const
{
    // The preset is part of the entry, so a key missing from both basic and modern is logged once
    // for each. The set is not cleared by a rebuild, which keeps repeated rebuilds and QML
    // bindings from filling the log with the same warning.
    const QString entry = kind + QLatin1Char('/') + preset + QLatin1Char('/') + key;
    if (m_loggedUnknownKeys.contains(entry)) {
        return;
    }
    m_loggedUnknownKeys.insert(entry);
    logW(QStringLiteral("нет ключа %1 [%2] в пресете [%3]").arg(kind, key, preset));
}

TextStyle ServiceQuorelDesign::scaledTextStyle(TextStyle style) const
{
    // The result has a font size even when the style had none: at a font factor of 1.5 a missing
    // size becomes 28 and then 42. The style is a copy, so the preset keeps its own size. Scaling
    // a result again would multiply twice, giving 63, so pass in unscaled styles only.
    const double size = style.fontSize.value_or(kDefaultFontSize);
    style.fontSize = m_collaborators.displayScale ? m_collaborators.displayScale->scaleF(size) : size;
    return style;
}

QVariantMap ServiceQuorelDesign::textStyles() const
{
    // Filled on the first read after a reset, so a rebuild or scale change costs nothing here
    // until someone asks for the styles. The member is mutable because this getter is const.
    if (!m_scaledTextStyles) {
        QVariantMap map;
        configSwitch([&](const DesignConfigBasic &preset) { addTextStyles(map, preset, *this); },
                     [&](const DesignConfigClassic &preset) { addTextStyles(map, preset, *this); },
                     [&](const DesignConfigModern &preset) { addTextStyles(map, preset, *this); });
        m_scaledTextStyles = std::move(map);
    }
    return *m_scaledTextStyles;
}

QColor ServiceQuorelDesign::color(const QString &key) const
{
    return findColor(key).value_or(QColor());
}

QColor ServiceQuorelDesign::colorSwitch(const QString &basicKey, const QString &classicKey,
                                        const QString &modernKey) const
{
    // Chooses the key first and looks up just that one, so the keys meant for the other two
    // presets cannot raise an unknown-key warning.
    return color(configSwitch([&](const DesignConfigBasic &) { return basicKey; },
                              [&](const DesignConfigClassic &) { return classicKey; },
                              [&](const DesignConfigModern &) { return modernKey; }));
}

TextStyle ServiceQuorelDesign::textStyle(const QString &key) const
{
    const auto style = findTextStyle(key);
    // The empty style is returned without scaling, so the default size of 28 is not filled in
    // here, whereas the typed textStyle() scales whatever it gets.
    return style ? scaledTextStyle(*style) : TextStyle();
}

TextStyle ServiceQuorelDesign::textStyleSwitch(const QString &basicKey, const QString &classicKey,
                                               const QString &modernKey) const
{
    // As in colorSwitch(), only the active preset's key is looked up; scaling then happens once,
    // inside textStyle().
    return textStyle(configSwitch([&](const DesignConfigBasic &) { return basicKey; },
                                  [&](const DesignConfigClassic &) { return classicKey; },
                                  [&](const DesignConfigModern &) { return modernKey; }));
}

QVariant ServiceQuorelDesign::configSwitchValue(const QVariant &basic, const QVariant &classic,
                                                const QVariant &modern) const
{
    return configSwitch([&](const DesignConfigBasic &) { return basic; },
                        [&](const DesignConfigClassic &) { return classic; },
                        [&](const DesignConfigModern &) { return modern; });
}

void ServiceQuorelDesign::apply(DesignConfig config)
{
    // Comes first, because the active preset and the full objects below are all derived from this
    // member.
    m_designConfig = std::move(config);
    // Basic is the fallback: a design that is neither classic nor modern ends up there, which
    // leaves configSwitch() with a valid branch in every case.
    m_activePreset = m_designConfig.isClassic() ? DesignPreset::classic
        : m_designConfig.isModern()             ? DesignPreset::modern
                                                : DesignPreset::basic;
    // The stored presets are full after a rebuild; the registration default holds empty optional
    // objects, made full here with the built-in defaults.
    m_basic = m_designConfig.designConfigBasic ? DesignConfigBasic::fromOptional(*m_designConfig.designConfigBasic)
                                               : DesignConfigBasic();
    m_classic = m_designConfig.designConfigClassic
        ? DesignConfigClassic::fromOptional(*m_designConfig.designConfigClassic)
        : DesignConfigClassic();
    m_modern = m_designConfig.designConfigModern ? DesignConfigModern::fromOptional(*m_designConfig.designConfigModern)
                                                 : DesignConfigModern();
    // Inserting only adds or overwrites, so without this the keys of the former preset would
    // survive a switch to one that lacks them.
    m_colorMap.clear();
    // Only the active preset fills the table, which is why its keys change meaning with the
    // preset. The lambdas return nothing, and configSwitch() then returns void as well.
    configSwitch([&](const DesignConfigBasic &preset) { addColors(m_colorMap, preset); },
                 [&](const DesignConfigClassic &preset) { addColors(m_colorMap, preset); },
                 [&](const DesignConfigModern &preset) { addColors(m_colorMap, preset); });
    // The cached styles came from the replaced presets; the next textStyles() call builds them
    // from the new ones.
    m_scaledTextStyles.reset();
    // Signals go out last, since slots and QML bindings read back through this object and must
    // find every member updated. Both are needed: textStyles has a notify signal of its own and
    // would not be read again on designChanged() alone.
    emit designChanged();
    emit textStylesChanged();
}
