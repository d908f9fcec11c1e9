#pragma once

#include "quorel/models/button_bar_setting.h"
#include "quorel/models/color_styles.h"
#include "quorel/models/color_theme.h"
#include "quorel/models/design_config_basic.h"
#include "quorel/models/design_config_classic.h"
#include "quorel/models/design_config_modern.h"
#include "quorel/models/design_config_questionnaire.h"
#include "quorel/models/font_styles.h"
#include "quorel/models/maps_config.h"
#include "quorel/models/product_image_shape.h"
#include "quorel/models/tap_bar_setting.h"
#include "quorel/models/time_interval.h"
#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A customer's look: preset, colour theme, colours, text styles, placeholder images and a few
// switches. Every key is optional and writing omits absent ones. The document carries many keys
// that only other applications of the white-label family read; they are kept through reading
// and writing, and so is any key this model does not list.
//
// Reading is strict about types (a string key with a number, a colour that is not a hex string, a
// preset that is not an object fail with a JsonDecodeError); a number that does not parse and an
// unknown "color_theme" read as absent.
class DesignConfig : public JsonSerializableModel {
public:
    static DesignConfig fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("DesignConfig"); }

    // The keys of the three preset objects.
    static constexpr const char *presetKeys[] = {"design_config_basic", "design_config_classic", "design_config_modern"};

    // The key lists, in the order they are written.
    static const QStringList &stringKeys();
    static const QStringList &valueKeys();
    static const QStringList &colorKeys();
    static const QStringList &numberKeys();

    // Values by key of their list; a key of another list reads as absent and is not set.
    std::optional<QString> string(const QString &key) const;
    bool setString(const QString &key, std::optional<QString> value);
    std::optional<Json> value(const QString &key) const;
    bool setValue(const QString &key, std::optional<Json> value);
    std::optional<QColor> color(const QString &key) const;
    bool setColor(const QString &key, std::optional<QColor> value);
    std::optional<double> number(const QString &key) const;
    bool setNumber(const QString &key, std::optional<double> value);

    std::optional<ColorTheme> colorTheme;
    std::optional<ColorStyles> colorStyles;
    std::optional<FontStyles> fontStyles;
    std::optional<DesignConfigBasicOptional> designConfigBasic;
    std::optional<DesignConfigClassicOptional> designConfigClassic;
    std::optional<DesignConfigModernOptional> designConfigModern;
    std::optional<QList<ButtonBarSetting>> buttonBarSettings;
    std::optional<QStringList> serviceProducts;
    std::optional<QList<TapBarSetting>> tapbarSettings;
    std::optional<QList<std::pair<QString, TimeInterval>>> categorySchedule;
    std::optional<QList<std::pair<QString, QStringList>>> onboarding;
    std::optional<MapsConfig> maps;
    std::optional<DesignConfigQuestionnaire> questionnaire;

    // Keys that no list names, in document order.
    const Json &otherKeys() const { return m_otherKeys; }

    // The keys this system reads.
    std::optional<QString> preset() const { return string(QStringLiteral("preset")); }
    void setPreset(std::optional<QString> value) { setString(QStringLiteral("preset"), std::move(value)); }
    std::optional<Json> caps() const { return value(QStringLiteral("caps")); }
    std::optional<QString> preloaderFile() const { return string(QStringLiteral("preloader_file")); }
    std::optional<QColor> preloaderTone() const { return color(QStringLiteral("preloader_tone")); }
    std::optional<QString> avatarPlaceholderFemale() const { return string(QStringLiteral("avatar_placeholder_female")); }
    std::optional<QString> avatarPlaceholderMale() const { return string(QStringLiteral("avatar_placeholder_male")); }
    std::optional<QString> avatarPlaceholderNeutral() const { return string(QStringLiteral("avatar_placeholder_neutral")); }
    std::optional<QString> dishPlaceholder() const { return string(QStringLiteral("dish_placeholder")); }
    std::optional<QString> promotionBannerPlaceholder() const { return string(QStringLiteral("promotion_banner_placeholder")); }
    std::optional<QString> backgroundDish() const { return string(QStringLiteral("background_dish")); }
    std::optional<QColor> bannerLabelTextColor() const { return color(QStringLiteral("banner_label_text_color")); }
    std::optional<QColor> buttonPrimaryTextColor() const { return color(QStringLiteral("button_primary_text_color")); }
    std::optional<QColor> buttonSecondaryTextColor() const { return color(QStringLiteral("button_secondary_text_color")); }
    std::optional<QColor> productListPriceTextColor() const { return color(QStringLiteral("product_list_price_text_color")); }
    std::optional<double> buttonBorderRadius() const { return number(QStringLiteral("button_border_radius")); }
    std::optional<double> roundedCard() const { return number(QStringLiteral("rounded_card")); }

    // "preset" is "basic", "classic", "modern".
    bool isBasic() const;
    bool isClassic() const;
    bool isModern() const;

    // "caps": true, 1 and "true", "1", "yes", "on" (any case) mean on; false, 0 and "false", "0",
    // "no", "off" mean off; absent or anything else means on.
    bool isDefaultUpperCase() const;
    // "product_image_shape" "rectangle" gives rectangle; anything else, absence included, square.
    ProductImageShape getProductImageShape() const;

    // A copy with the three preset objects replaced, everything else kept.
    DesignConfig copyWithPresets(std::optional<DesignConfigBasicOptional> basic,
                                 std::optional<DesignConfigClassicOptional> classic,
                                 std::optional<DesignConfigModernOptional> modern) const;

private:
    QMap<QString, QString> m_strings;
    QMap<QString, Json> m_values;
    QMap<QString, QColor> m_colors;
    QMap<QString, double> m_numbers;
    Json m_otherKeys = Json::object();
};

// The design before any build configuration is applied: preset "basic" and an empty object for
// each preset.
DesignConfig defaultDesignConfig();
