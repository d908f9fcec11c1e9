/*
 * Builds the application's design from several layers and answers colour and text style lookups
 * from the active preset. createDesignConfig merges the layers, and apply stores the result, makes
 * the presets full, drops cached values and emits the change signals. The lookups then go through
 * configSwitch to the preset in force. A change in a layer shows only after onBuildConfigUpdate
 * has run; the two override setters call it themselves and then post an event.
 */
#include "app/libs/quorel_core/services/service_quorel_design.h"

#include "app/libs/quorel_core/models/quorel_events.h"
#include "app/libs/quorel_core/services/service_quorel_base_url.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "support/ui/service_display_scale.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger_extension.h"
#include "support/storage/tools_storage.h"

namespace {

// Font size of a text style that has none.
constexpr double kDefaultFontSize = 28;

const char *const kPresetKeys[] = {"design_config_basic", "design_config_classic", "design_config_modern"};

QString jsonText(const Json &json)
{
    return JsonText::dump(json);
}

QString logValue(const Json *value)
{
    return value ? JsonText::dump(*value) : QStringLiteral("null");
}

// False until the storage is registered and initialized, so a design built earlier than that uses
// the full set of layers.
bool storedUseDefaultConfig()
{
    if (!di::isRegistered<ToolsStorage>()) {
        return false;
    }
    auto storage = di::get<ToolsStorage>();
    return storage->isInitialized() && storage->getBool(QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig"));
}

// Files each colour the preset has under its JSON key. The position in the schema is also the
// index colorAt takes, so the two orders must stay the same; a colour without a value gets no
// entry.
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

// Works like addColors, but stores the sizes already scaled, so the finished map is out of date
// once the display scale changes.
template <class Preset>
void addTextStyles(QVariantMap &map, const Preset &preset)
{
    const auto &styles = preset.schema().textStyles;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (const auto &style = preset.textStyleAt(int(i))) {
            map.insert(QString::fromLatin1(styles[i].key), QVariant::fromValue(ServiceQuorelDesign::scaledTextStyle(*style)));
        }
    }
}

} // namespace

// Applies the given configuration as it stands; the other layers join at the first
// onBuildConfigUpdate. The signals apply emits here reach nobody, since nothing can be connected
// yet.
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
    if (di::isRegistered<ServiceQuorelBaseUrl>()) {
        const Localization localization = di::get<ServiceQuorelBaseUrl>()->getLocalization();
        // Only a single brand lends its design. With no brand, or with two or more, brandDesign
        // stays empty and that layer adds nothing.
        if (localization.brands.size() == 1) {
            brandDesign = localization.brands.first().config;
        }
    }
    // The new design is complete before apply touches any member, so an exception while reading a
    // layer leaves the current design in force.
    DesignConfig result = createDesignConfig(brandDesign);
    apply(std::move(result));
    logI(QStringLiteral("результат ") + JsonMask::maskedText(m_designConfig.toJson()));
}

// Merges the layers as JSON, lays the language entries over each preset, reads the result, fills
// the gaps from the palettes and puts the shared font and colour styles on the active preset.
// Later steps win over earlier ones. It changes no member; the caller applies the result.
DesignConfig ServiceQuorelDesign::createDesignConfig(const std::optional<DesignConfig> &brandDesign) const
{
    logI(QStringLiteral("вызван"));
    std::optional<BuildConfig> buildConfig;
    if (di::isRegistered<ServiceQuorelBuildConfig>()) {
        auto service = di::get<ServiceQuorelBuildConfig>();
        if (service->hasBuildConfig()) {
            buildConfig = service->getBuildConfig();
        }
    }

    const Json defaultJson = defaultDesignConfig().toJson();
    const Json buildJson = buildConfig ? buildConfig->generalConfig.designConfig.toJson() : Json::object();
    Json localizationJson = Json::object();
    if (di::isRegistered<ServiceQuorelBaseUrl>()) {
        localizationJson = di::get<ServiceQuorelBaseUrl>()->getLocalization().designConfig.toJson();
    }
    const Json brandJson = brandDesign ? brandDesign->toJson() : Json::object();

    // An override gets a key only when it is set. An unset one must stay out of the map, or it
    // would hide the value of the layers below.
    Json overrides = Json::object();
    if (m_colorTheme) {
        overrides["color_theme"] = JsonWrite::string(*m_colorTheme);
    }
    if (m_preset) {
        overrides["preset"] = JsonWrite::string(*m_preset);
    }

    // The first map holding a key wins, so brand beats localization, which beats build, which
    // beats the defaults. Whole top-level values compete: a brand's "design_config_basic" with
    // only "small" hides the build's "design_config_basic" with "basic_1" instead of joining it.
    // With the default configuration in use the middle layers drop out, yet the preset and theme
    // overrides still count.
    const Json merged = isUseDefaultConfig()
        ? mergeMaps({overrides, defaultJson})
        : mergeMaps({overrides, Json::object(), brandJson, localizationJson, buildJson, defaultJson});
    // A deep copy: later edits never reach the layers.
    Json design = JsonText::parse(JsonText::dumpUtf8(merged));

    const QString languageCode = BuildConfig::languageCode();
    logI(QStringLiteral("languageCode[%1]").arg(languageCode));
    const std::string language = languageCode.toStdString();
    // Handles each preset, not just the active one, so the result holds the language's values for
    // all three.
    for (const char *presetKey : kPresetKeys) {
        auto presetIt = design.find(presetKey);
        // Works on a copy, written back below only if the design held an object under this key; a
        // missing or malformed preset is not replaced by an empty one.
        Json presetMap = presetIt != design.end() && presetIt->is_object() ? *presetIt : Json::object();
        Json entry = Json::object();
        auto languagesIt = presetMap.find("languages");
        if (languagesIt != presetMap.end() && languagesIt->is_object()) {
            auto entryIt = languagesIt->find(language);
            // A missing or null entry for the language leaves `entry` empty, and the preset keeps
            // its values.
            if (entryIt != languagesIt->end() && !entryIt->is_null()) {
                entry = *entryIt;
            }
        }
        logI(QStringLiteral("overrides[") + jsonText(entry) + QLatin1Char(']'));
        if (!entry.is_object()) {
            // Reading the preset reports the malformed entry.
            continue;
        }
        // Replaces values whole, key by key: an entry {"small": {...}} swaps the complete "small"
        // style of the preset and leaves "medium" alone.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            auto old = presetMap.find(it.key());
            // The old value has to be logged before the assignment below overwrites it.
            logI(QStringLiteral("Замена key[") + JsonText::toQString(it.key()) + QStringLiteral("]     [")
                 + logValue(old != presetMap.end() ? &*old : nullptr) + QStringLiteral("] -> [")
                 + jsonText(it.value()) + QLatin1Char(']'));
            presetMap[it.key()] = it.value();
        }
        if (presetIt != design.end() && presetIt->is_object()) {
            *presetIt = presetMap;
        }
    }

    const DesignConfig read = DesignConfig::fromJson(JsonText::parse(JsonText::dumpUtf8(design)));
    // After this step all three presets are present, so the shared styles below find the active
    // preset even when no layer described it.
    const DesignConfig themed = applyColorTheme(read);

    std::optional<DesignConfigBasicOptional> basic = themed.designConfigBasic;
    std::optional<DesignConfigClassicOptional> classic = themed.designConfigClassic;
    std::optional<DesignConfigModernOptional> modern = themed.designConfigModern;
    // Only the active preset takes the shared fontStyles and colorStyles. Coming last, they win
    // over the preset's own entries, the language entries and the palette.
    if (themed.isBasic() && basic) {
        basic = basic->copyWithFontStyle(themed.fontStyles).copyWithColorStyle(themed.colorStyles);
    } else if (themed.isClassic() && classic) {
        classic = classic->copyWithFontStyle(themed.fontStyles).copyWithColorStyle(themed.colorStyles);
    } else if (themed.isModern() && modern) {
        modern = modern->copyWithFontStyle(themed.fontStyles).copyWithColorStyle(themed.colorStyles);
    }
    DesignConfig result = themed.copyWithPresets(std::move(basic), std::move(classic), std::move(modern));
    logI(QStringLiteral("результат ") + JsonMask::maskedText(result.toJson()));
    return result;
}

// Makes every preset full. A value comes from the preset itself, else from the palette of the
// theme, else from the built-in defaults that fromOptional supplies.
DesignConfig ServiceQuorelDesign::applyColorTheme(const DesignConfig &config)
{
    const auto theme = config.colorTheme;
    const bool light = theme == ColorTheme::light;
    const bool dark = theme == ColorTheme::dark;
    // With no theme set both flags are false, so basic and modern fall back to light and classic
    // to dark. getColorTheme reports the same fallbacks, and the two must change together.
    const DesignConfigBasicOptional basicPalette =
        dark ? DesignConfigBasicOptional::dark() : DesignConfigBasicOptional::light();
    const DesignConfigClassicOptional classicPalette =
        light ? DesignConfigClassicOptional::light() : DesignConfigClassicOptional::dark();
    const DesignConfigModernOptional modernPalette =
        dark ? DesignConfigModernOptional::dark() : DesignConfigModernOptional::light();

    auto own = [](const auto &preset) { return preset ? preset->toJson() : Json::object(); };
    // The preset's own map stands first and so wins: own {"basic_1": A} over palette {"basic_1":
    // B, "hint": C} gives A and C.
    const DesignConfigBasic basic = DesignConfigBasic::fromOptional(
        DesignConfigBasicOptional::fromJson(mergeMaps({own(config.designConfigBasic), basicPalette.toJson()})));
    const DesignConfigClassic classic = DesignConfigClassic::fromOptional(
        DesignConfigClassicOptional::fromJson(mergeMaps({own(config.designConfigClassic), classicPalette.toJson()})));
    const DesignConfigModern modern = DesignConfigModern::fromOptional(
        DesignConfigModernOptional::fromJson(mergeMaps({own(config.designConfigModern), modernPalette.toJson()})));
    return config.copyWithPresets(basic, classic, modern);
}

// Joins maps from highest to lowest priority, at the top level only: {a: 1} and {a: 2, b: 3} give
// {a: 1, b: 3}. Entries of the list that are not objects are skipped.
Json ServiceQuorelDesign::mergeMaps(const QList<Json> &maps)
{
    Json result = Json::object();
    for (const Json &map : maps) {
        if (!map.is_object()) {
            continue;
        }
        for (auto it = map.begin(); it != map.end(); ++it) {
            // Tests for the key, not its value, so a null in a higher layer still hides the value
            // below it.
            if (!result.contains(it.key())) {
                result[it.key()] = it.value();
            }
        }
    }
    return result;
}

// Sets the preset override, or removes it when given nullopt. The rebuild runs before the event is
// posted, so listeners already read the new design.
void ServiceQuorelDesign::setDesignConfigType(std::optional<QString> preset)
{
    m_preset = std::move(preset);
    onBuildConfigUpdate();
    di::get<ToolsEventBus>()->post(EventDesignUpdate());
}

// Theme counterpart of setDesignConfigType, with the same order of rebuild and event; the preset
// override stays as it was.
void ServiceQuorelDesign::setDesignConfigColor(std::optional<QString> colorTheme)
{
    m_colorTheme = std::move(colorTheme);
    onBuildConfigUpdate();
    di::get<ToolsEventBus>()->post(EventDesignUpdate());
}

// Does not rebuild: the new source is first asked at the next onBuildConfigUpdate. An empty
// function brings back the flag from the storage.
void ServiceQuorelDesign::setUseDefaultConfigSource(std::function<bool()> source)
{
    m_useDefaultConfigSource = std::move(source);
}

bool ServiceQuorelDesign::isUseDefaultConfig() const
{
    return m_useDefaultConfigSource ? m_useDefaultConfigSource() : storedUseDefaultConfig();
}

QString ServiceQuorelDesign::presetName() const
{
    switch (m_activePreset) {
    case DesignPreset::classic:
        return QStringLiteral("classic");
    case DesignPreset::modern:
        return QStringLiteral("modern");
    // Basic leaves the switch for the return below it, which gives the function a result on every
    // path.
    case DesignPreset::basic:
        break;
    }
    return QStringLiteral("basic");
}

// The configured theme, else the one whose palette applyColorTheme used for the active preset.
ColorTheme ServiceQuorelDesign::getColorTheme() const
{
    if (m_designConfig.colorTheme) {
        return *m_designConfig.colorTheme;
    }
    return configSwitch([](const DesignConfigBasic &) { return ColorTheme::light; },
                        [](const DesignConfigClassic &) { return ColorTheme::dark; },
                        [](const DesignConfigModern &) { return ColorTheme::light; });
}

// Plain numbers per preset; the display scale is not applied here.
double ServiceQuorelDesign::dividerSize() const
{
    return configSwitch([](const DesignConfigBasic &) { return 1.0; }, [](const DesignConfigClassic &) { return 1.5; },
                        [](const DesignConfigModern &) { return 2.0; });
}

// Asks the active preset alone: "tertiary" is found under classic and modern but not under basic,
// even though the other presets are held too.
std::optional<QColor> ServiceQuorelDesign::findColor(const QString &key) const
{
    return configSwitch([&](const DesignConfigBasic &preset) { return preset.color(key); },
                        [&](const DesignConfigClassic &preset) { return preset.color(key); },
                        [&](const DesignConfigModern &preset) { return preset.color(key); });
}

// Returns the style with its designed size; the callers that hand styles out pass it through
// scaledTextStyle.
std::optional<TextStyle> ServiceQuorelDesign::findTextStyle(const QString &key) const
{
    return configSwitch([&](const DesignConfigBasic &preset) { return preset.textStyle(key); },
                        [&](const DesignConfigClassic &preset) { return preset.textStyle(key); },
                        [&](const DesignConfigModern &preset) { return preset.textStyle(key); });
}

TextStyle ServiceQuorelDesign::scaledTextStyle(TextStyle style)
{
    const double size = style.fontSize.value_or(kDefaultFontSize);
    const double factor = di::isRegistered<ServiceDisplayScale>() ? NumExtensions::f(1.0) : 1.0;
    style.fontSize = size * factor;
    return style;
}

QVariantMap ServiceQuorelDesign::textStyles() const
{
    // Built on the first call after a reset and then reused; apply and a scale change are what
    // reset it.
    if (!m_scaledTextStyles) {
        QVariantMap map;
        configSwitch([&](const DesignConfigBasic &preset) { addTextStyles(map, preset); },
                     [&](const DesignConfigClassic &preset) { addTextStyles(map, preset); },
                     [&](const DesignConfigModern &preset) { addTextStyles(map, preset); });
        m_scaledTextStyles = std::move(map);
    }
    return *m_scaledTextStyles;
}

// A key the active preset lacks gives an invalid QColor, which callers can tell by isValid().
QColor ServiceQuorelDesign::color(const QString &key) const
{
    return findColor(key).value_or(QColor());
}

// Chooses the key by the active preset and looks it up in that same preset, for presets that name
// a matching colour differently.
QColor ServiceQuorelDesign::colorSwitch(const QString &basicKey, const QString &classicKey,
                                        const QString &modernKey) const
{
    return color(configSwitch([&](const DesignConfigBasic &) { return basicKey; },
                              [&](const DesignConfigClassic &) { return classicKey; },
                              [&](const DesignConfigModern &) { return modernKey; }));
}

// Scales anew on each call, without the cache of textStyles(). An unknown key gives a plain
// TextStyle, which gets neither the scale nor the default size.
TextStyle ServiceQuorelDesign::textStyle(const QString &key) const
{
    const auto style = findTextStyle(key);
    return style ? scaledTextStyle(*style) : TextStyle();
}

TextStyle ServiceQuorelDesign::textStyleSwitch(const QString &basicKey, const QString &classicKey,
                                               const QString &modernKey) const
{
    return textStyle(configSwitch([&](const DesignConfigBasic &) { return basicKey; },
                                  [&](const DesignConfigClassic &) { return classicKey; },
                                  [&](const DesignConfigModern &) { return modernKey; }));
}

// The caller has built all three values before the call; this only picks the one for the active
// preset.
QVariant ServiceQuorelDesign::configSwitchValue(const QVariant &basic, const QVariant &classic,
                                                const QVariant &modern) const
{
    return configSwitch([&](const DesignConfigBasic &) { return basic; },
                        [&](const DesignConfigClassic &) { return classic; },
                        [&](const DesignConfigModern &) { return modern; });
}

// Replaces the whole state in a fixed order: configuration, active preset, full presets, derived
// maps, then signals. The colour map is filled through configSwitch, so the preset objects must be
// ready before it.
void ServiceQuorelDesign::apply(DesignConfig config)
{
    m_designConfig = std::move(config);
    // Basic is the fallback whenever the configuration is neither classic nor modern.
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
    // Without the clear, keys of the former preset would linger: "tertiary" from classic would
    // still be listed after a switch to basic.
    m_colorMap.clear();
    configSwitch([&](const DesignConfigBasic &preset) { addColors(m_colorMap, preset); },
                 [&](const DesignConfigClassic &preset) { addColors(m_colorMap, preset); },
                 [&](const DesignConfigModern &preset) { addColors(m_colorMap, preset); });
    m_scaledTextStyles.reset();
    // Tried at each apply, because the scale service may be registered only after this object was
    // built.
    connectDisplayScale();
    // Emitted last, so a slot that reads back at once gets the new colours and styles.
    emit designChanged();
    emit textStylesChanged();
}

// Connects at most once; the flag keeps later apply calls from adding further connections, each of
// which would repeat the signal.
void ServiceQuorelDesign::connectDisplayScale()
{
    if (m_displayScaleConnected || !di::isRegistered<ServiceDisplayScale>()) {
        return;
    }
    m_displayScaleConnected = true;
    // Colours do not depend on the scale, so only the text styles are dropped and announced.
    // Passing `this` as the context ends the connection when this object is destroyed.
    connect(di::get<ServiceDisplayScale>().get(), &ServiceDisplayScale::scaleChanged, this, [this] {
        m_scaledTextStyles.reset();
        emit textStylesChanged();
    });
}
