#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

#include <optional>

// One entry of "button_bar_settings" (used by other applications of the white-label family).
class ButtonBarSetting : public JsonSerializableModel {
public:
    std::optional<QString> link;
    // Any JSON value, kept as it is.
    std::optional<Json> labels;

    static ButtonBarSetting fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("ButtonBarSetting"); }
};
