/*
 * Merges design layers as plain JSON first and reads them into typed presets afterwards. merge()
 * decides which layer supplies each top-level key and then writes the chosen language's values
 * into the presets; its result is the input of finish(), which fills the presets from a palette
 * and finally overlays the shared styles on the active one. Working on JSON lets a missing key
 * fall through to a lower layer, so a layer's toJson must leave out what it does not set.
 */
#include "quorel/services/design_config_builder.h"

namespace {

QString jsonText(const Json &json)
{
    return JsonText::dump(json);
}

QString logValue(const Json *value)
{
    return value ? JsonText::dump(*value) : QStringLiteral("null");
}

Json layerJson(const std::optional<DesignConfig> &layer)
{
    return layer ? layer->toJson() : Json::object();
}

} // namespace

DesignConfigBuilder::Merged DesignConfigBuilder::merge(const Layers &layers)
{
    Merged result;
    const Json defaultJson = defaultDesignConfig().toJson();
    Json overrides = Json::object();
    // The key is added only when there is an override: mergeMaps counts a present key as set, even
    // with a null value, and would hide the lower layers.
    if (layers.colorTheme) {
        overrides["color_theme"] = JsonWrite::string(*layers.colorTheme);
    }
    if (layers.preset) {
        overrides["preset"] = JsonWrite::string(*layers.preset);
    }

    // The order of the list is the priority. A preset object is one top-level value, so if both
    // the brand and the build layer have it, the brand's object is taken whole and the build's
    // fields inside it are dropped.
    const Json merged = layers.useDefaultConfig
        ? mergeMaps({overrides, defaultJson})
        : mergeMaps({overrides, Json::object(), layerJson(layers.brand), layerJson(layers.localization), layerJson(layers.build),
                     defaultJson});
    // A deep copy: later edits never reach the layers.
    Json design = JsonText::parse(JsonText::dumpUtf8(merged));

    result.log.append(LogLine{LogLevel::Info, QStringLiteral("languageCode[%1]").arg(layers.languageCode)});
    const std::string language = layers.languageCode.toStdString();
    for (const char *presetKey : DesignConfig::presetKeys) {
        auto presetIt = design.find(presetKey);
        // Works on a copy, which stays an empty object when the preset is missing or not an
        // object; it is written back after the loop.
        Json presetMap = presetIt != design.end() && presetIt->is_object() ? *presetIt : Json::object();
        Json entry = Json::object();
        auto languagesIt = presetMap.find("languages");
        if (languagesIt != presetMap.end() && languagesIt->is_object()) {
            auto entryIt = languagesIt->find(language);
            // A null entry counts as no override, so the preset keeps its values.
            if (entryIt != languagesIt->end() && !entryIt->is_null()) {
                entry = *entryIt;
            }
        }
        result.log.append(LogLine{LogLevel::Info, QStringLiteral("overrides[") + jsonText(entry) + QLatin1Char(']')});
        if (!entry.is_object()) {
            // Reading the preset reports the malformed entry.
            continue;
        }
        // Each override replaces a whole value of the preset, without merging inside it. With
        // {"a": 1, "languages": {"en": {"a": 2}}} and the language "en", "a" becomes 2 and
        // "languages" stays.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            // Looked up before the assignment below, so that the log line shows the value being
            // replaced.
            auto old = presetMap.find(it.key());
            result.log.append(LogLine{LogLevel::Info, QStringLiteral("Замена key[") + JsonText::toQString(it.key()) + QStringLiteral("]     [")
                                                          + logValue(old != presetMap.end() ? &*old : nullptr) + QStringLiteral("] -> [")
                                                          + jsonText(it.value()) + QLatin1Char(']')});
            presetMap[it.key()] = it.value();
        }
        // A preset is not created just because the loop ran; only an existing object is replaced.
        if (presetIt != design.end() && presetIt->is_object()) {
            *presetIt = presetMap;
        }
    }
    result.design = std::move(design);
    return result;
}

DesignConfig DesignConfigBuilder::finish(const Json &merged)
{
    const DesignConfig read = DesignConfig::fromJson(JsonText::parse(JsonText::dumpUtf8(merged)));
    // The theme comes before the overlay: afterwards each preset is present and complete, so the
    // shared styles land on top of the palette and not beneath it.
    const DesignConfig themed = applyColorTheme(read);

    std::optional<DesignConfigBasicOptional> basic = themed.designConfigBasic;
    std::optional<DesignConfigClassicOptional> classic = themed.designConfigClassic;
    std::optional<DesignConfigModernOptional> modern = themed.designConfigModern;
    // At most one branch runs, so the presets that are not active keep their own themed styles.
    if (themed.isBasic() && basic) {
        basic = basic->copyWithFontStyle(themed.fontStyles).copyWithColorStyle(themed.colorStyles);
    } else if (themed.isClassic() && classic) {
        classic = classic->copyWithFontStyle(themed.fontStyles).copyWithColorStyle(themed.colorStyles);
    } else if (themed.isModern() && modern) {
        modern = modern->copyWithFontStyle(themed.fontStyles).copyWithColorStyle(themed.colorStyles);
    }
    return themed.copyWithPresets(std::move(basic), std::move(classic), std::move(modern));
}

DesignConfig DesignConfigBuilder::applyColorTheme(const DesignConfig &config)
{
    const auto theme = config.colorTheme;
    const bool light = theme == ColorTheme::light;
    const bool dark = theme == ColorTheme::dark;
    // A theme that is neither light nor dark falls back by preset: basic and modern take their
    // light palette, classic its dark one.
    const DesignConfigBasicOptional basicPalette =
        dark ? DesignConfigBasicOptional::dark() : DesignConfigBasicOptional::light();
    const DesignConfigClassicOptional classicPalette =
        light ? DesignConfigClassicOptional::light() : DesignConfigClassicOptional::dark();
    const DesignConfigModernOptional modernPalette =
        dark ? DesignConfigModernOptional::dark() : DesignConfigModernOptional::light();

    // A missing preset becomes an empty object, so the palette alone supplies its values.
    auto own = [](const auto &preset) { return preset ? preset->toJson() : Json::object(); };
    // The preset's own keys come first in the list and win; the palette fills the gaps at the top
    // level only.
    const DesignConfigBasic basic = DesignConfigBasic::fromOptional(
        DesignConfigBasicOptional::fromJson(mergeMaps({own(config.designConfigBasic), basicPalette.toJson()})));
    const DesignConfigClassic classic = DesignConfigClassic::fromOptional(
        DesignConfigClassicOptional::fromJson(mergeMaps({own(config.designConfigClassic), classicPalette.toJson()})));
    const DesignConfigModern modern = DesignConfigModern::fromOptional(
        DesignConfigModernOptional::fromJson(mergeMaps({own(config.designConfigModern), modernPalette.toJson()})));
    return config.copyWithPresets(basic, classic, modern);
}

Json DesignConfigBuilder::mergeMaps(const QList<Json> &maps)
{
    // {"a": 1} followed by {"a": 2, "b": 3} gives {"a": 1, "b": 3}. Nested objects are not
    // combined, and list items that are not objects are skipped.
    Json result = Json::object();
    for (const Json &map : maps) {
        if (!map.is_object()) {
            continue;
        }
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!result.contains(it.key())) {
                result[it.key()] = it.value();
            }
        }
    }
    return result;
}
