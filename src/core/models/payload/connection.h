#pragma once

#include "support/json/json_serializable_model.h"

// Where the guest screen's tasks go: the plugin's terminal and component.
class Connection : public JsonSerializableModel {
public:
    // The POS terminal the plugin runs on.
    QString terminalId;
    // The plugin component that receives the guest screen's tasks.
    QString componentName;

    static Connection fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Connection"); }
};
