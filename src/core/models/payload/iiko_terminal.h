#pragma once

#include "support/json/json_serializable_model.h"

// The POS terminal the plugin runs on.
class IikoTerminal : public JsonSerializableModel {
public:
    QString id;
    QString name;

    static IikoTerminal fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("IikoTerminal"); }
};
