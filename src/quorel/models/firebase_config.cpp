#include "quorel/models/firebase_config.h"

FirebaseConfig FirebaseConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    FirebaseConfig config;
    config.androidPackageName = JsonRead::stringOr(json, "android_package_name");
    config.iosAppId = JsonRead::stringOr(json, "ios_app_id");
    config.iosBundleId = JsonRead::stringOr(json, "ios_bundle_id");
    return config;
}

Json FirebaseConfig::toJson() const
{
    Json json = Json::object();
    json["android_package_name"] = JsonWrite::string(androidPackageName);
    json["ios_app_id"] = JsonWrite::string(iosAppId);
    json["ios_bundle_id"] = JsonWrite::string(iosBundleId);
    return json;
}
