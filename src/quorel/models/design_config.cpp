/*
 * Turns the design document into a DesignConfig and back while keeping keys it does not know.
 * fromJson runs through four key lists to fill one map each, then reads the structured members by
 * name, and finally sweeps the keys that no list names into m_otherKeys. toJson follows the same
 * lists in the same order and adds the swept keys last. The setters accept a key only from their
 * own list, which keeps the maps to what toJson will write. A key therefore belongs in exactly one
 * list, in step with the code that reads it.
 */
#include "quorel/models/design_config.h"

#include "quorel/converters/color_converter_nullable.h"
#include "support/json/decimal_converter.h"

namespace {

QStringList keyList(std::initializer_list<const char *> keys)
{
    QStringList list;
    for (const char *key : keys) {
        list.append(QString::fromLatin1(key));
    }
    return list;
}

// Keys of the objects, lists and maps, in the order they are written after the plain values.
const QStringList &structuredKeys()
{
    // Has to name each key that fromJson reads outside the four lists. A key missing here would
    // also land in m_otherKeys, and toJson would then overwrite the typed member with the old raw
    // value.
    static const QStringList keys = keyList({"color_theme", "color_styles", "font_styles", "design_config_basic",
                                             "design_config_classic", "design_config_modern", "button_bar_settings",
                                             "service_products", "tapbar_settings", "category_schedule", "onboarding",
                                             "maps", "questionnaire"});
    return keys;
}

// Decides what counts as known, whether or not the value could be used. A listed key that is null
// or does not parse is therefore not kept in m_otherKeys either and is gone after a round trip.
bool isListedKey(const QString &key)
{
    return DesignConfig::stringKeys().contains(key) || DesignConfig::valueKeys().contains(key)
        || DesignConfig::colorKeys().contains(key) || DesignConfig::numberKeys().contains(key)
        || structuredKeys().contains(key);
}

// Treats an absent key and a null value alike. The pointer leads into `json`, so it is good only
// while that document lives unchanged.
const Json *present(const Json &json, const char *key)
{
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

template <class T, class F>
std::optional<T> presentModel(const Json &json, const char *key, F &&reader)
{
    const Json *value = present(json, key);
    if (!value) {
        return std::nullopt;
    }
    // This check runs outside JsonRead::member, so the error has to carry the key itself.
    if (!value->is_object()) {
        throw JsonDecodeError(key, "expected object, got " + JsonText::typeName(*value));
    }
    return JsonRead::member(key, [&] { return T(reader(*value)); });
}

// Reads an object as a list of pairs, which keeps the order in which the object is walked. An
// error from the reader gets the entry's key added to its path. T cannot be deduced from a lambda
// passed as std::function, so callers spell it out.
template <class T>
QList<std::pair<QString, T>> readMap(const Json &object, const std::function<T(const Json &)> &reader)
{
    QList<std::pair<QString, T>> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        try {
            result.append({JsonText::toQString(it.key()), reader(it.value())});
        } catch (const JsonDecodeError &error) {
            throw error.within(it.key());
        }
    }
    return result;
}

// The result tells whether the word was recognised, not whether it means on: "OFF" returns true
// with `on` set to false. For other words `on` is left untouched. Spaces are not trimmed, so "
// yes" is not recognised.
bool isOnWord(const QString &text, bool &on)
{
    const QString word = text.toLower();
    if (word == QLatin1String("true") || word == QLatin1String("1") || word == QLatin1String("yes")
        || word == QLatin1String("on")) {
        on = true;
        return true;
    }
    if (word == QLatin1String("false") || word == QLatin1String("0") || word == QLatin1String("no")
        || word == QLatin1String("off")) {
        on = false;
        return true;
    }
    return false;
}

} // namespace

const QStringList &DesignConfig::stringKeys()
{
    // Built once on the first call and returned by reference. A key taken out of this list would
    // move to m_otherKeys on reading, and string() would no longer find it.
    static const QStringList keys = keyList({
        "active_order", "alarm_efood", "android_notification_icon", "app_metrica_app_id", "app_metrica_key",
        "avatar_placeholder_female", "avatar_placeholder_male", "avatar_placeholder_neutral", "background_dish",
        "background_image", "brand_cover_placeholder", "click_house_user_name", "click_house_password", "code_type",
        "dish_placeholder", "display_mode", "favorite_icon_active", "favorite_icon_disable", "header_logo",
        "homescreen_map", "ipad_ios", "itc_team_id", "loyalty_system", "map_style", "multibrand_start_screen",
        "preloader_file", "preset", "product_card_borders", "product_image_shape", "promotion_banner_placeholder",
        "spent_points_type", "spices_dish_image", "splash_screen_background", "splash_screen_background_video",
        "splash_screen_logo", "splash_screen_surface_color", "stamps_done_icon", "stop-list", "team_id",
        "time_changing_control",
    });
    return keys;
}

const QStringList &DesignConfig::valueKeys()
{
    // These values stay raw JSON because their type varies: "caps" may be true, 1 or "yes", and
    // each is written back in the form it came in.
    static const QStringList keys = keyList({
        "apple_tracking", "caps", "catalog_cart_button_enabled", "collapse_modifier_list",
        "confirmation_loyalty_status", "email_visibility", "hide_add_button_in_product_card",
        "menu_price_product_only", "mychoice", "nearest_time", "restaurant_for_delivery_show",
        "splash_screen_preloader",
    });
    return keys;
}

const QStringList &DesignConfig::colorKeys()
{
    static const QStringList keys = keyList({
        "banner_label_text_color", "button_primary_text_color", "button_secondary_text_color", "heart_icon_color",
        "level_1", "level_2", "level_3", "level_4", "preloader_tone", "product_list_price_text_color",
        "tab_active_text_color", "tab_bar_icon_active_color",
    });
    return keys;
}

const QStringList &DesignConfig::numberKeys()
{
    static const QStringList keys = keyList({"button_border_radius", "rounded_card", "rounded_card_margin"});
    return keys;
}

DesignConfig DesignConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    DesignConfig config;
    for (const QString &key : stringKeys()) {
        // Held in a variable so that the pointer from c_str stays valid for as long as it is used.
        const std::string name = key.toStdString();
        if (auto value = JsonRead::nullableString(json, name.c_str())) {
            config.m_strings.insert(key, *value);
        }
    }
    for (const QString &key : valueKeys()) {
        // The temporary string lives until the condition has been evaluated, which is enough
        // because the returned pointer leads into `json` and not into the key.
        if (const Json *value = present(json, key.toStdString().c_str())) {
            config.m_values.insert(key, *value);
        }
    }
    for (const QString &key : colorKeys()) {
        const std::string name = key.toStdString();
        if (const Json *value = present(json, name.c_str())) {
            // The dereference needs the converter to give a colour or throw for any value that is
            // not null; present has already filtered out null.
            config.m_colors.insert(key, *JsonRead::member(name.c_str(), [&] { return ColorConverterNullable::fromJson(*value); }));
        }
    }
    for (const QString &key : numberKeys()) {
        if (const Json *value = present(json, key.toStdString().c_str())) {
            // No number from the converter leaves the key unset instead of failing the document,
            // so one bad radius does not cost the customer the whole design.
            if (auto number = DoubleNullableStringConverter::fromJson(*value)) {
                config.m_numbers.insert(key, *number);
            }
        }
    }

    // Any value but "light" and "dark" reads as no theme.
    if (const Json *theme = present(json, "color_theme"); theme && theme->is_string()) {
        config.colorTheme = ColorThemeText::parse(JsonText::toQString(theme->get_ref<const std::string &>()));
    }
    // The presets and styles stay optional so that an absent object differs from an empty one: {}
    // yields a model without entries, which toJson writes, while absence writes nothing.
    config.colorStyles = presentModel<ColorStyles>(json, "color_styles", ColorStyles::fromJson);
    config.fontStyles = presentModel<FontStyles>(json, "font_styles", FontStyles::fromJson);
    config.designConfigBasic =
        presentModel<DesignConfigBasicOptional>(json, "design_config_basic", DesignConfigBasicOptional::fromJson);
    config.designConfigClassic =
        presentModel<DesignConfigClassicOptional>(json, "design_config_classic", DesignConfigClassicOptional::fromJson);
    config.designConfigModern =
        presentModel<DesignConfigModernOptional>(json, "design_config_modern", DesignConfigModernOptional::fromJson);

    // Tested first because modelList returns a plain list; without the test an absent key could
    // not be told from [] and would be written back as an empty list.
    if (present(json, "button_bar_settings")) {
        config.buttonBarSettings = JsonRead::modelList(json, "button_bar_settings", ButtonBarSetting::fromJson);
    }
    if (present(json, "service_products")) {
        config.serviceProducts = JsonRead::stringList(json, "service_products");
    }
    if (present(json, "tapbar_settings")) {
        config.tapbarSettings = JsonRead::modelList(json, "tapbar_settings", TapBarSetting::fromJson);
    }
    if (const Json *schedule = present(json, "category_schedule")) {
        config.categorySchedule = JsonRead::member("category_schedule", [&] {
            JsonRead::requireObject(*schedule);
            return readMap<TimeInterval>(*schedule, [](const Json &value) {
                if (!value.is_object()) {
                    // The path is left empty here because readMap adds the name of the entry, for
                    // example "lunch" for {"lunch": 5}.
                    throw JsonDecodeError({}, "expected object, got " + JsonText::typeName(value));
                }
                return TimeInterval::fromJson(value);
            });
        });
    }
    if (const Json *onboarding = present(json, "onboarding")) {
        config.onboarding = JsonRead::member("onboarding", [&] {
            JsonRead::requireObject(*onboarding);
            return readMap<QStringList>(*onboarding, [](const Json &value) {
                // stringList looks up a key in an object, so the bare value is wrapped in one
                // under "list".
                Json holder = Json::object();
                holder["list"] = value;
                // The path of a caught error has to start with "list", whose four characters are
                // cut off; a path of just "list" becomes empty. Renaming the holder key means
                // changing that count too. readMap then puts the page's name in front.
                try {
                    return JsonRead::stringList(holder, "list");
                } catch (const JsonDecodeError &error) {
                    // Report the list itself, not the holder.
                    const std::string path = error.path().substr(4);
                    throw JsonDecodeError(path, error.problem());
                }
            });
        });
    }
    config.maps = presentModel<MapsConfig>(json, "maps", MapsConfig::fromJson);
    config.questionnaire = presentModel<DesignConfigQuestionnaire>(json, "questionnaire", DesignConfigQuestionnaire::fromJson);

    // Runs over the document itself, so unlisted keys are kept with any value, null included.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!isListedKey(JsonText::toQString(it.key()))) {
            config.m_otherKeys[it.key()] = it.value();
        }
    }
    return config;
}

Json DesignConfig::toJson() const
{
    Json json = Json::object();
    // Walks the key list and not the map, since QMap sorts its keys: it would give
    // "click_house_password" before "click_house_user_name", the reverse of the list.
    for (const QString &key : stringKeys()) {
        auto it = m_strings.constFind(key);
        if (it != m_strings.constEnd()) {
            json[key.toStdString()] = JsonWrite::string(*it);
        }
    }
    for (const QString &key : valueKeys()) {
        auto it = m_values.constFind(key);
        if (it != m_values.constEnd()) {
            json[key.toStdString()] = *it;
        }
    }
    for (const QString &key : colorKeys()) {
        auto it = m_colors.constFind(key);
        if (it != m_colors.constEnd()) {
            json[key.toStdString()] = ColorConverterNullable::toJson(*it);
        }
    }
    for (const QString &key : numberKeys()) {
        auto it = m_numbers.constFind(key);
        if (it != m_numbers.constEnd()) {
            json[key.toStdString()] = DoubleNullableStringConverter::toJson(*it);
        }
    }
    // A theme that was not understood on reading is absent here, so its original text is not
    // written back.
    if (colorTheme) {
        json["color_theme"] = JsonWrite::string(ColorThemeText::toText(*colorTheme));
    }
    if (colorStyles) {
        json["color_styles"] = colorStyles->toJson();
    }
    if (fontStyles) {
        json["font_styles"] = fontStyles->toJson();
    }
    if (designConfigBasic) {
        json["design_config_basic"] = designConfigBasic->toJson();
    }
    if (designConfigClassic) {
        json["design_config_classic"] = designConfigClassic->toJson();
    }
    if (designConfigModern) {
        json["design_config_modern"] = designConfigModern->toJson();
    }
    // A list that is present but empty is still written, as [].
    if (buttonBarSettings) {
        json["button_bar_settings"] = JsonWrite::modelList(*buttonBarSettings);
    }
    if (serviceProducts) {
        json["service_products"] = JsonWrite::stringList(*serviceProducts);
    }
    if (tapbarSettings) {
        json["tapbar_settings"] = JsonWrite::modelList(*tapbarSettings);
    }
    if (categorySchedule) {
        Json schedule = Json::object();
        for (const auto &[name, interval] : *categorySchedule) {
            // Names are expected to be distinct. If two pairs share a name, the later one replaces
            // the earlier in the object, and the same holds for the onboarding pages below.
            schedule[name.toStdString()] = interval.toJson();
        }
        json["category_schedule"] = schedule;
    }
    if (onboarding) {
        Json pages = Json::object();
        for (const auto &[name, list] : *onboarding) {
            pages[name.toStdString()] = JsonWrite::stringList(list);
        }
        json["onboarding"] = pages;
    }
    if (maps) {
        json["maps"] = maps->toJson();
    }
    if (questionnaire) {
        json["questionnaire"] = questionnaire->toJson();
    }
    // These assignments cannot replace anything written above, because fromJson admits only
    // unlisted keys to m_otherKeys and nothing else changes it.
    for (auto it = m_otherKeys.begin(); it != m_otherKeys.end(); ++it) {
        json[it.key()] = it.value();
    }
    return json;
}

std::optional<QString> DesignConfig::string(const QString &key) const
{
    auto it = m_strings.constFind(key);
    return it == m_strings.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

bool DesignConfig::setString(const QString &key, std::optional<QString> value)
{
    // A key outside the list is refused, since toJson walks only the list and would never write
    // it.
    if (!stringKeys().contains(key)) {
        return false;
    }
    // Only an absent value removes the key; an empty text is stored and later written as "".
    if (value) {
        m_strings.insert(key, *value);
    } else {
        m_strings.remove(key);
    }
    return true;
}

std::optional<Json> DesignConfig::value(const QString &key) const
{
    auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? std::nullopt : std::optional<Json>(*it);
}

bool DesignConfig::setValue(const QString &key, std::optional<Json> value)
{
    if (!valueKeys().contains(key)) {
        return false;
    }
    // JSON null removes the key just as an absent value does. This matches reading, where null is
    // skipped, so m_values never holds a null.
    if (value && !value->is_null()) {
        m_values.insert(key, *value);
    } else {
        m_values.remove(key);
    }
    return true;
}

std::optional<QColor> DesignConfig::color(const QString &key) const
{
    auto it = m_colors.constFind(key);
    return it == m_colors.constEnd() ? std::nullopt : std::optional<QColor>(*it);
}

bool DesignConfig::setColor(const QString &key, std::optional<QColor> value)
{
    if (!colorKeys().contains(key)) {
        return false;
    }
    if (value) {
        m_colors.insert(key, *value);
    } else {
        m_colors.remove(key);
    }
    return true;
}

std::optional<double> DesignConfig::number(const QString &key) const
{
    auto it = m_numbers.constFind(key);
    return it == m_numbers.constEnd() ? std::nullopt : std::optional<double>(*it);
}

bool DesignConfig::setNumber(const QString &key, std::optional<double> value)
{
    if (!numberKeys().contains(key)) {
        return false;
    }
    if (value) {
        m_numbers.insert(key, *value);
    } else {
        m_numbers.remove(key);
    }
    return true;
}

bool DesignConfig::isBasic() const
{
    // Compares an optional with a text, so an absent preset is simply unequal. With no preset, or
    // one such as "Basic" in another case, isBasic, isClassic and isModern are all false.
    return preset() == QStringLiteral("basic");
}

bool DesignConfig::isClassic() const
{
    return preset() == QStringLiteral("classic");
}

bool DesignConfig::isModern() const
{
    return preset() == QStringLiteral("modern");
}

bool DesignConfig::isDefaultUpperCase() const
{
    const auto caps = this->caps();
    if (!caps) {
        return true;
    }
    if (caps->is_boolean()) {
        return caps->get<bool>();
    }
    // Compared as a double, so 1 and 1.0 are the same; any number other than 0, such as 2, means
    // on.
    if (caps->is_number()) {
        const double number = caps->get<double>();
        if (number == 1) {
            return true;
        }
        if (number == 0) {
            return false;
        }
        return true;
    }
    if (caps->is_string()) {
        // The initial value only gives the variable a defined state; it is returned only after
        // isOnWord has set it.
        bool on = true;
        if (isOnWord(JsonText::toQString(caps->get_ref<const std::string &>()), on)) {
            return on;
        }
    }
    // Reached by unknown words such as "maybe" and by lists and objects.
    return true;
}

ProductImageShape DesignConfig::getProductImageShape() const
{
    // The match is exact: "Rectangle" gives square, as does an absent key.
    return string(QStringLiteral("product_image_shape")) == QStringLiteral("rectangle") ? ProductImageShape::rectangle
                                                                                         : ProductImageShape::square;
}

DesignConfig DesignConfig::copyWithPresets(std::optional<DesignConfigBasicOptional> basic,
                                           std::optional<DesignConfigClassicOptional> classic,
                                           std::optional<DesignConfigModernOptional> modern) const
{
    // The copy leaves this object untouched. Each argument replaces its preset outright, so
    // passing nothing clears that preset in the copy instead of keeping the current one.
    DesignConfig copy = *this;
    copy.designConfigBasic = std::move(basic);
    copy.designConfigClassic = std::move(classic);
    copy.designConfigModern = std::move(modern);
    return copy;
}

DesignConfig defaultDesignConfig()
{
    // Differs from a plain DesignConfig(), which has no preset and no preset objects. Here
    // isBasic() is true and the three objects are present though empty, so toJson writes their
    // keys. The colour theme stays absent.
    DesignConfig config;
    config.setPreset(QStringLiteral("basic"));
    config.designConfigBasic = DesignConfigBasicOptional();
    config.designConfigClassic = DesignConfigClassicOptional();
    config.designConfigModern = DesignConfigModernOptional();
    return config;
}
