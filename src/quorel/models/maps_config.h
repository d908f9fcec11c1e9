#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

// "maps" of the design configuration (used by other applications of the white-label family).
// Strings are empty when absent.
class MapsConfig : public JsonSerializableModel {
public:
    QString mapService;
    QString homescreenMap;
    QString mapStyle;
    QString apiKey;
    QString yandexWebApiKey;

    static MapsConfig fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("MapsConfig"); }
};
