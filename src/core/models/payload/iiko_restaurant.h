/*
 * Holds three restaurant texts, empty until fromJson fills them; TerminalInfo nests the record
 * under "restaurant".
 */
#pragma once

#include "support/json/json_serializable_model.h"

// The restaurant of the POS terminal.
class IikoRestaurant : public JsonSerializableModel {
public:
    QString name;
    QString companyName;
    QString address;

    static IikoRestaurant fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("IikoRestaurant"); }
};
