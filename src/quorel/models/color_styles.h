#pragma once

#include "support/json/json_serializable_model.h"

#include <QColor>

#include <optional>

// "color_styles" of the design configuration: colours laid over the active preset. A key
// reaches a preset only when that preset has a key of the same name.
class ColorStyles : public JsonSerializableModel {
public:
    std::optional<QColor> plain1;
    std::optional<QColor> plain2;
    std::optional<QColor> basic1;
    std::optional<QColor> basic2;
    std::optional<QColor> basic3;
    std::optional<QColor> dark1;
    std::optional<QColor> dark2;
    std::optional<QColor> general;
    std::optional<QColor> secondary;
    std::optional<QColor> tertiary;
    std::optional<QColor> superdark;
    std::optional<QColor> light;
    std::optional<QColor> hint;
    std::optional<QColor> error;
    std::optional<QColor> success;
    std::optional<QColor> activeOrderColor;
    std::optional<QColor> orderComplite;
    std::optional<QColor> orderError;
    std::optional<QColor> bottombarBackground;
    std::optional<QColor> bottombarIcon;
    std::optional<QColor> flexBackground;

    static ColorStyles fromJson(const Json &json);
    // Present entries only.
    Json toJson() const override;
    QString className() const override { return QStringLiteral("ColorStyles"); }
};
