#pragma once

#include "quorel/models/design_config.h"
#include "quorel/models/firebase_config.h"
#include "support/json/json_serializable_model.h"

#include <QString>

#include <optional>

// "general_config" of the build configuration. This system reads only `designConfig`; the rest
// serves other applications of the white-label family and is kept. Strings are empty when
// absent or null; the four nullable entries stay absent and are written only when set.
class GeneralConfig : public JsonSerializableModel {
public:
    QString title;
    QString slug;
    QString icon;
    QString iconBackgroundColor;
    QString appstoreAppId;
    QString googlePlayAppId;
    QString appGalleryAppId;
    QString intercomAppId;
    QString intercomIosApiKey;
    QString intercomAndroidApiKey;
    QString deepLinkSchema;
    QString vendorVersion;
    QString miniappAuthUrl;
    // "config"; a default DesignConfig when absent.
    DesignConfig designConfig;
    std::optional<FirebaseConfig> firebaseConfig;
    std::optional<QString> googleServicesConfig;
    std::optional<QString> googleServiceInfo;
    std::optional<QString> agconnectServices;

    static GeneralConfig fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("GeneralConfig"); }
};
