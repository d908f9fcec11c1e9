#include "quorel/models/design_preset.h"

#include "quorel/converters/color_converter_nullable.h"
#include "quorel/converters/text_style_converter.h"

#include <algorithm>

namespace {

template <class Key>
std::vector<DesignPresetKey> presetKeys(std::span<const DesignKeys::Field<Key>> fields)
{
    std::vector<DesignPresetKey> keys;
    keys.reserve(fields.size());
    for (const auto &field : fields) {
        // The names are string literals: their data ends with a null.
        keys.push_back(DesignPresetKey{DesignKeys::name(field.key).data(), field.fieldName});
    }
    return keys;
}

} // namespace

DesignPresetSchema DesignPresetSchema::of(const char *name,
                                          std::span<const DesignKeys::Field<DesignTextStyle>> textStyles,
                                          std::span<const DesignKeys::Field<DesignColor>> colors)
{
    return DesignPresetSchema{name, presetKeys(textStyles), presetKeys(colors)};
}

bool DesignPresetSchema::hasKey(std::string_view key) const
{
    const auto named = [key](const DesignPresetKey &entry) { return key == entry.key; };
    return std::any_of(textStyles.begin(), textStyles.end(), named) || std::any_of(colors.begin(), colors.end(), named);
}

int DesignPresetSchema::textStyleIndex(QStringView key) const
{
    for (std::size_t i = 0; i < textStyles.size(); ++i) {
        if (key == QLatin1String(textStyles[i].key)) {
            return int(i);
        }
    }
    return -1;
}

int DesignPresetSchema::colorIndex(QStringView key) const
{
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (key == QLatin1String(colors[i].key)) {
            return int(i);
        }
    }
    return -1;
}

DesignPresetOptional::DesignPresetOptional(const DesignPresetSchema &schema)
    : m_schema(&schema), m_textStyles(schema.textStyles.size()), m_colors(schema.colors.size())
{
}

std::optional<TextStyle> DesignPresetOptional::textStyle(QStringView key) const
{
    const int index = m_schema->textStyleIndex(key);
    return index < 0 ? std::nullopt : m_textStyles[std::size_t(index)];
}

std::optional<QColor> DesignPresetOptional::color(QStringView key) const
{
    const int index = m_schema->colorIndex(key);
    return index < 0 ? std::nullopt : m_colors[std::size_t(index)];
}

bool DesignPresetOptional::setTextStyle(QStringView key, std::optional<TextStyle> style)
{
    const int index = m_schema->textStyleIndex(key);
    if (index < 0) {
        return false;
    }
    m_textStyles[std::size_t(index)] = std::move(style);
    return true;
}

bool DesignPresetOptional::setColor(QStringView key, std::optional<QColor> color)
{
    const int index = m_schema->colorIndex(key);
    if (index < 0) {
        return false;
    }
    m_colors[std::size_t(index)] = color;
    return true;
}

bool DesignPresetOptional::isComplete() const
{
    for (const auto &style : m_textStyles) {
        if (!style) {
            return false;
        }
    }
    for (const auto &color : m_colors) {
        if (!color) {
            return false;
        }
    }
    return true;
}

void DesignPresetOptional::readJson(const Json &json)
{
    JsonRead::requireObject(json);
    for (std::size_t i = 0; i < m_schema->textStyles.size(); ++i) {
        const char *key = m_schema->textStyles[i].key;
        auto it = json.find(key);
        if (it != json.end()) {
            m_textStyles[i] = JsonRead::member(key, [&] { return TextStyleConverterNullable::fromJson(*it); });
        }
    }
    for (std::size_t i = 0; i < m_schema->colors.size(); ++i) {
        const char *key = m_schema->colors[i].key;
        auto it = json.find(key);
        if (it != json.end()) {
            m_colors[i] = JsonRead::member(key, [&] { return ColorConverterNullable::fromJson(*it); });
        }
    }
    m_droppedKeys.clear();
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "languages" && !m_schema->hasKey(it.key())) {
            m_droppedKeys.append(JsonText::toQString(it.key()));
        }
    }
    auto languagesIt = json.find("languages");
    if (languagesIt != json.end() && !languagesIt->is_null()) {
        languages = JsonRead::member("languages", [&] { return PresetLanguages::fromJson(*languagesIt); });
    }
}

Json DesignPresetOptional::toJson() const
{
    Json json = Json::object();
    for (std::size_t i = 0; i < m_schema->textStyles.size(); ++i) {
        if (m_textStyles[i]) {
            json[m_schema->textStyles[i].key] = TextStyleConverter::toJson(*m_textStyles[i]);
        }
    }
    for (std::size_t i = 0; i < m_schema->colors.size(); ++i) {
        if (m_colors[i]) {
            json[m_schema->colors[i].key] = ColorConverterNullable::toJson(m_colors[i]);
        }
    }
    if (languages) {
        json["languages"] = PresetLanguages::toJson(*languages);
    }
    return json;
}

void DesignPresetOptional::fillFrom(const DesignPresetOptional &optional, const DesignPresetOptional &defaults)
{
    for (std::size_t i = 0; i < m_textStyles.size(); ++i) {
        m_textStyles[i] = optional.m_textStyles[i] ? optional.m_textStyles[i] : defaults.m_textStyles[i];
    }
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        m_colors[i] = optional.m_colors[i] ? optional.m_colors[i] : defaults.m_colors[i];
    }
    languages = optional.languages ? optional.languages : defaults.languages;
}

Json DesignPresetOptional::overlaid(const Json &overlay) const
{
    Json json = toJson();
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        json[it.key()] = it.value();
    }
    return json;
}

TextStyle DesignPresetOptional::style(const char *family, double size, std::optional<double> spacingPercent,
                                      double height, std::optional<double> wght, std::optional<double> wdth)
{
    TextStyle result;
    result.fontFamily = QString::fromUtf8(family);
    result.fontFamilyFallback = TextStyleConverter::defaultFallback();
    result.fontSize = size;
    if (spacingPercent) {
        result.letterSpacing = size * *spacingPercent / 100;
    }
    result.height = height;
    if (wght) {
        result.fontVariations.append({QStringLiteral("wght"), *wght});
    }
    if (wdth) {
        result.fontVariations.append({QStringLiteral("wdth"), *wdth});
    }
    return result;
}

QColor DesignPresetOptional::rgb(quint32 rrggbb)
{
    return QColor::fromRgba(0xff000000u | rrggbb);
}

PresetLanguageStyles PresetLanguages::fromJson(const Json &json)
{
    if (!json.is_object()) {
        throw JsonDecodeError({}, "expected object, got " + JsonText::typeName(json));
    }
    PresetLanguageStyles result;
    for (auto language = json.begin(); language != json.end(); ++language) {
        const std::string &code = language.key();
        if (!language->is_object()) {
            throw JsonDecodeError(code, "expected object, got " + JsonText::typeName(*language));
        }
        QList<std::pair<QString, TextStyle>> styles;
        for (auto entry = language->begin(); entry != language->end(); ++entry) {
            try {
                styles.append({JsonText::toQString(entry.key()), TextStyleConverter::fromJson(entry.value())});
            } catch (const JsonDecodeError &error) {
                throw error.within(entry.key()).within(code);
            }
        }
        result.append({JsonText::toQString(code), styles});
    }
    return result;
}

Json PresetLanguages::toJson(const PresetLanguageStyles &languages)
{
    Json json = Json::object();
    for (const auto &[code, styles] : languages) {
        Json entry = Json::object();
        for (const auto &[key, style] : styles) {
            entry[JsonText::fromQString(key)] = TextStyleConverter::toJson(style);
        }
        json[JsonText::fromQString(code)] = entry;
    }
    return json;
}
