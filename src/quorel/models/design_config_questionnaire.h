#pragma once

#include "support/json/json_serializable_model.h"

#include <optional>

// "questionnaire" of the design configuration (used by other applications of the white-label
// family): per profile field, a value of any JSON type, kept as it is.
class DesignConfigQuestionnaire : public JsonSerializableModel {
public:
    std::optional<Json> sex;
    std::optional<Json> email;
    std::optional<Json> lastName;
    std::optional<Json> birthDate;
    std::optional<Json> firstName;

    static DesignConfigQuestionnaire fromJson(const Json &json);
    // Present entries only.
    Json toJson() const override;
    QString className() const override { return QStringLiteral("DesignConfigQuestionnaire"); }
};
