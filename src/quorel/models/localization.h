#pragma once

#include "quorel/models/brand.h"
#include "quorel/models/design_config.h"
#include "support/json/json_serializable_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// One localization of the build configuration. After reading, a server URL that does not end
// with "/" gets one (an absent or empty one becomes "/"); a constructed one is empty.
class Localization : public JsonSerializableModel {
public:
    QString name;
    QString serverUrl;
    DesignConfig designConfig;
    QStringList associatedDomains;
    QList<Brand> brands;

    static Localization fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Localization"); }
};
