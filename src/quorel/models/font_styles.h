#pragma once

#include "quorel/models/text_style.h"
#include "support/json/json_serializable_model.h"

#include <optional>

// "font_styles" of the design configuration: text styles laid over the active preset. A key
// reaches a preset only when that preset has a key of the same name ("title" reaches only
// classic).
class FontStyles : public JsonSerializableModel {
public:
    std::optional<TextStyle> styleSmall;
    std::optional<TextStyle> styleSmall2;
    std::optional<TextStyle> styleMedium;
    std::optional<TextStyle> styleName;
    std::optional<TextStyle> styleBasic;
    std::optional<TextStyle> styleBig;
    std::optional<TextStyle> styleTitle;

    static FontStyles fromJson(const Json &json);
    // Present entries only.
    Json toJson() const override;
    QString className() const override { return QStringLiteral("FontStyles"); }
};
