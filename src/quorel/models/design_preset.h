#pragma once

#include "quorel/models/color_styles.h"
#include "quorel/models/design_keys.h"
#include "quorel/models/font_styles.h"
#include "quorel/models/text_style.h"
#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// One JSON key of a preset with the name of the full form's field that holds it.
struct DesignPresetKey {
    const char *key;
    const char *fieldName;
};

// The vocabulary of one preset: its text-style keys and colour keys in the order they are
// written (the preset's tables in design_keys.h).
struct DesignPresetSchema {
    const char *name;
    std::vector<DesignPresetKey> textStyles;
    std::vector<DesignPresetKey> colors;

    static DesignPresetSchema of(const char *name, std::span<const DesignKeys::Field<DesignTextStyle>> textStyles,
                                 std::span<const DesignKeys::Field<DesignColor>> colors);

    // Whether the key is one of the preset's text styles or colours.
    bool hasKey(std::string_view key) const;
    // Index of a key in its list, -1 when the preset has no such key.
    int textStyleIndex(QStringView key) const;
    int colorIndex(QStringView key) const;
};

// Per-language text-style overrides of a preset ("languages"): language code to the styles by
// key, in document order.
using PresetLanguageStyles = QList<std::pair<QString, QList<std::pair<QString, TextStyle>>>>;

// The shared part of the three preset objects ("design_config_basic", "design_config_classic",
// "design_config_modern"): text styles and colours by key, each optional, and "languages".
// Reading is strict (a colour that is not a hex string, a style without "font_family", an entry
// that is not an object fail); keys the preset does not know are dropped. Writing omits absent
// values: text styles, then colours, then "languages", in the preset's key order.
class DesignPresetOptional : public JsonSerializableModel {
public:
    const DesignPresetSchema &schema() const { return *m_schema; }

    std::optional<TextStyle> textStyle(QStringView key) const;
    std::optional<QColor> color(QStringView key) const;
    // Whether the preset has the key; setting a key it has not is ignored.
    bool setTextStyle(QStringView key, std::optional<TextStyle> style);
    bool setColor(QStringView key, std::optional<QColor> color);

    // By schema index (cheap lookups for the full forms).
    const std::optional<TextStyle> &textStyleAt(int index) const { return m_textStyles[std::size_t(index)]; }
    const std::optional<QColor> &colorAt(int index) const { return m_colors[std::size_t(index)]; }

    // Every text style and colour present.
    bool isComplete() const;

    // The keys of the JSON last read that the preset has not (dropped when read), in their order.
    const QStringList &droppedKeys() const { return m_droppedKeys; }

    std::optional<PresetLanguageStyles> languages;

    Json toJson() const override;

protected:
    explicit DesignPresetOptional(const DesignPresetSchema &schema);

    void readJson(const Json &json);
    // Each value from `optional`, else from `defaults` (which must have the same schema).
    void fillFrom(const DesignPresetOptional &optional, const DesignPresetOptional &defaults);
    // This object's JSON with the top-level entries of `overlay` laid over it.
    Json overlaid(const Json &overlay) const;

    // Builds a style of the built-in tables: spacing given in per cent of the size.
    static TextStyle style(const char *family, double size, std::optional<double> spacingPercent, double height,
                           std::optional<double> wght, std::optional<double> wdth);
    static QColor rgb(quint32 rrggbb);

private:
    const DesignPresetSchema *m_schema;
    std::vector<std::optional<TextStyle>> m_textStyles;
    std::vector<std::optional<QColor>> m_colors;
    QStringList m_droppedKeys;
};

namespace PresetLanguages {
PresetLanguageStyles fromJson(const Json &json);
Json toJson(const PresetLanguageStyles &languages);
} // namespace PresetLanguages
