#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

// One entry of "tapbar_settings" (used by other applications of the white-label family).
// Strings are empty when absent; "order" is truncated to an integer, 0 when absent.
class TapBarSetting : public JsonSerializableModel {
public:
    QString deeplink;
    QString icon;
    QString iconActive;
    qint64 order = 0;

    static TapBarSetting fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("TapBarSetting"); }
};
