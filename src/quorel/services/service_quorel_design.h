#pragma once

#include "quorel/models/design_config.h"
#include "quorel/models/text_style.h"

#include <QColor>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class ServiceDisplayScale;
class ServiceQuorelBaseUrl;
class ServiceQuorelBuildConfig;
class ToolsEventBus;
class ToolsStorage;

// Holds the active design configuration and rebuilds it whenever the build configuration or a
// debug override changes. It gathers the layers (build configuration, localization, brand,
// debug overrides, the standard-design switch) and DesignConfigBuilder merges them: first
// wins, the preset's "languages"."ru" overrides applied, the colour theme's palette laid under
// the configured values, and the top-level "font_styles" / "color_styles" laid over the active
// preset.
//
// Views ask for preset-dependent values through configSwitch/textSwitch and the typed keys of
// design_keys.h (C++), or the properties and invokables below, by stored key (QML). The full
// preset objects and the colour and text-style tables are built once per rebuild, so lookups are
// cheap. A registry singleton, built with its collaborators by the white-label registration.
class ServiceQuorelDesign : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString preset READ presetName NOTIFY designChanged)
    Q_PROPERTY(bool basic READ isBasic NOTIFY designChanged)
    Q_PROPERTY(bool classic READ isClassic NOTIFY designChanged)
    Q_PROPERTY(bool modern READ isModern NOTIFY designChanged)
    Q_PROPERTY(bool light READ isLight NOTIFY designChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY designChanged)
    Q_PROPERTY(bool upperCase READ isDefaultUpperCase NOTIFY designChanged)
    Q_PROPERTY(double dividerSize READ dividerSize NOTIFY designChanged)
    // Colour key of the active preset → colour.
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY designChanged)
    // Text-style key of the active preset → TextStyle with its size scaled by the display's
    // font factor.
    Q_PROPERTY(QVariantMap textStyles READ textStyles NOTIFY textStylesChanged)

public:
    // Per-language design configurations; this product has none.
    using LanguageDesignConfigs = QMap<QString, DesignConfig>;

    // What the design is made from and whom it tells. A collaborator not given leaves its part out: no
    // build configuration, no localization or brand layer, no EventDesignUpdate posted, text
    // styles at their own sizes, the "use the standard design" switch off.
    struct Collaborators {
        std::shared_ptr<ServiceQuorelBuildConfig> buildConfig;
        std::shared_ptr<ServiceQuorelBaseUrl> baseUrl;
        std::shared_ptr<ToolsEventBus> events;
        // Scales the text styles; a change of scale is followed.
        std::shared_ptr<ServiceDisplayScale> displayScale;
        // Whether the debug switch "use the standard design" is on.
        std::function<bool()> useDefaultConfig;
    };

    // Reads the stored switch "ServiceQuorelDebug.keyUseDefaultConfig" at each call; off while
    // the store is not initialized.
    static std::function<bool()> storedUseDefaultConfig(std::shared_ptr<ToolsStorage> storage);

    explicit ServiceQuorelDesign(Collaborators collaborators, QObject *parent = nullptr);
    // A design of `designConfig` alone, with no collaborators (the built-in design).
    explicit ServiceQuorelDesign(DesignConfig designConfig = defaultDesignConfig(),
                                 LanguageDesignConfigs languageDesignConfigs = {}, QObject *parent = nullptr);

    const DesignConfig &designConfig() const { return m_designConfig; }

    // Debug overrides of the preset ("basic", "classic", "modern") and colour theme ("light",
    // "dark"); nothing when not overridden. In memory only.
    const std::optional<QString> &presetOverride() const { return m_preset; }
    const std::optional<QString> &colorThemeOverride() const { return m_colorTheme; }

    // Rebuilds the design from the current build configuration and overrides. Throws (and keeps
    // the previous design) when the merged design cannot be read. Does not post EventDesignUpdate.
    void onBuildConfigUpdate();
    // The merged design for the current build configuration, overrides and `brandDesign`.
    DesignConfig createDesignConfig(const std::optional<DesignConfig> &brandDesign = std::nullopt) const;
    // Every preset made full over the palettes of the design's colour theme.
    static DesignConfig applyColorTheme(const DesignConfig &config);
    // For every top-level key of the maps, the value of the first map in the list that has it.
    static Json mergeMaps(const QList<Json> &maps);

    // Store the override (nothing clears it), rebuild, then post EventDesignUpdate.
    void setDesignConfigType(std::optional<QString> preset);
    void setDesignConfigColor(std::optional<QString> colorTheme);

    // Replaces the source of the debug switch "use the standard design" (Collaborators::useDefaultConfig).
    void setUseDefaultConfigSource(std::function<bool()> source);
    bool isUseDefaultConfig() const;

    // The active preset: classic and modern by name, basic for any other value.
    DesignPreset activePreset() const { return m_activePreset; }
    QString presetName() const;

    // The full preset objects of the active design.
    const DesignConfigBasic &basicConfig() const { return m_basic; }
    const DesignConfigClassic &classicConfig() const { return m_classic; }
    const DesignConfigModern &modernConfig() const { return m_modern; }

    // Calls the function of the active preset with its full object and returns its result.
    template <class B, class C, class M>
    auto configSwitch(B &&basic, C &&classic, M &&modern) const
    {
        using R = std::common_type_t<std::invoke_result_t<B, const DesignConfigBasic &>,
                                     std::invoke_result_t<C, const DesignConfigClassic &>,
                                     std::invoke_result_t<M, const DesignConfigModern &>>;
        switch (m_activePreset) {
        case DesignPreset::classic:
            return R(std::invoke(std::forward<C>(classic), m_classic));
        case DesignPreset::modern:
            return R(std::invoke(std::forward<M>(modern), m_modern));
        case DesignPreset::basic:
            break;
        }
        return R(std::invoke(std::forward<B>(basic), m_basic));
    }

    // configSwitch for a text style, with its font size (28 when it has none) scaled by the
    // display's font factor.
    template <class B, class C, class M>
    TextStyle textSwitch(B &&basic, C &&classic, M &&modern) const
    {
        return scaledTextStyle(configSwitch(std::forward<B>(basic), std::forward<C>(classic), std::forward<M>(modern)));
    }

    // `builder`'s result for the basic (modern) preset, nothing for the others.
    template <class F>
    auto onlyBasic(F &&builder) const -> std::optional<std::invoke_result_t<F>>
    {
        if (m_activePreset == DesignPreset::basic) {
            return std::invoke(std::forward<F>(builder));
        }
        return std::nullopt;
    }
    template <class F>
    auto onlyModern(F &&builder) const -> std::optional<std::invoke_result_t<F>>
    {
        if (m_activePreset == DesignPreset::modern) {
            return std::invoke(std::forward<F>(builder));
        }
        return std::nullopt;
    }

    bool isBasic() const { return m_designConfig.isBasic(); }
    bool isClassic() const { return m_designConfig.isClassic(); }
    bool isModern() const { return m_designConfig.isModern(); }
    // "color_theme" when set; otherwise light for basic, dark for classic, light for modern.
    ColorTheme getColorTheme() const;
    bool isLight() const { return getColorTheme() == ColorTheme::light; }
    bool isDark() const { return getColorTheme() == ColorTheme::dark; }
    // 1.0 basic, 1.5 classic, 2.0 modern.
    double dividerSize() const;
    bool isDefaultUpperCase() const { return m_designConfig.isDefaultUpperCase(); }

    // A colour or text style of the active preset by its typed key (design_keys.h): a key every
    // preset has, or one key per preset. Text styles are scaled as textSwitch does, but for
    // unscaledTextStyle.
    QColor color(ColorKey key) const;
    QColor colorSwitch(BasicColorKey basic, ClassicColorKey classic, ModernColorKey modern) const;
    TextStyle textStyle(TextStyleKey key) const;
    TextStyle textStyleSwitch(BasicTextStyleKey basic, ClassicTextStyleKey classic, ModernTextStyleKey modern) const;
    TextStyle unscaledTextStyle(TextStyleKey key) const;

    // A colour or text style of the active preset by its stored key ("general", "small_2"), for
    // QML and for keys that come as text; nothing when the preset has no such key. A key the
    // preset has not is logged as a warning, once for each key and preset. Text styles here are
    // not scaled.
    std::optional<QColor> findColor(const QString &key) const;
    std::optional<TextStyle> findTextStyle(const QString &key) const;
    // `style` with its font size (28 when none) times the display's font factor.
    TextStyle scaledTextStyle(TextStyle style) const;

    QVariantMap colors() const { return m_colorMap; }
    QVariantMap textStyles() const;

    // For QML, by stored keys. Colour by key of the active preset (invalid when unknown); colour
    // by one key per preset; text style by key, scaled as textSwitch does (an empty style when
    // unknown); text style by one key per preset; one of three values by preset.
    Q_INVOKABLE QColor color(const QString &key) const;
    Q_INVOKABLE QColor colorSwitch(const QString &basicKey, const QString &classicKey, const QString &modernKey) const;
    Q_INVOKABLE TextStyle textStyle(const QString &key) const;
    Q_INVOKABLE TextStyle textStyleSwitch(const QString &basicKey, const QString &classicKey,
                                          const QString &modernKey) const;
    Q_INVOKABLE QVariant configSwitchValue(const QVariant &basic, const QVariant &classic, const QVariant &modern) const;

signals:
    // The active design was rebuilt.
    void designChanged();
    // The scaled text styles changed (design rebuilt or display scale changed).
    void textStylesChanged();

private:
    void apply(DesignConfig config);
    void postDesignUpdate();
    // Logs a key that `preset` has not, the first time it is met.
    void logUnknownKey(const QString &kind, const QString &key, const QString &preset) const;
    // Logs the preset keys of a layer of the design that no preset value takes: keys its presets
    // dropped when read, and keys of their `languageCode` entry that are no text style.
    void logUnknownLayerKeys(const DesignConfig &layer, const QString &languageCode) const;

    DesignConfig m_designConfig;
    LanguageDesignConfigs m_languageDesignConfigs;
    std::optional<QString> m_preset;
    std::optional<QString> m_colorTheme;
    Collaborators m_collaborators;

    DesignPreset m_activePreset = DesignPreset::basic;
    DesignConfigBasic m_basic;
    DesignConfigClassic m_classic;
    DesignConfigModern m_modern;
    QVariantMap m_colorMap;
    mutable std::optional<QVariantMap> m_scaledTextStyles;
    // The unknown keys already logged, as "kind/preset/key".
    mutable QSet<QString> m_loggedUnknownKeys;
};
