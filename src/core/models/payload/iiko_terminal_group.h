#pragma once

#include "support/json/json_serializable_model.h"

// The terminal group of the POS terminal.
class IikoTerminalGroup : public JsonSerializableModel {
public:
    QString id;
    QString name;

    static IikoTerminalGroup fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("IikoTerminalGroup"); }
};
