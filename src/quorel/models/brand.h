#pragma once

#include "quorel/models/design_config.h"
#include "support/json/json_serializable_model.h"

#include <QString>

// A brand of a localization. Strings are empty when absent; "config" is a default DesignConfig
// when absent.
class Brand : public JsonSerializableModel {
public:
    QString name;
    QString companyName;
    QString slug;
    DesignConfig config;

    static Brand fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Brand"); }
};
