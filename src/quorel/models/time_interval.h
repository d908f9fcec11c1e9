#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

#include <optional>

// One entry of "category_schedule" (used by other applications of the white-label family).
class TimeInterval : public JsonSerializableModel {
public:
    std::optional<QString> from;
    std::optional<QString> to;

    static TimeInterval fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("TimeInterval"); }
};
