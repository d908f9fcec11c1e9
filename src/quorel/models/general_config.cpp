#include "quorel/models/general_config.h"

GeneralConfig GeneralConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    GeneralConfig config;
    config.title = JsonRead::stringOr(json, "title");
    config.slug = JsonRead::stringOr(json, "slug");
    config.icon = JsonRead::stringOr(json, "icon");
    config.iconBackgroundColor = JsonRead::stringOr(json, "icon_background_color");
    config.appstoreAppId = JsonRead::stringOr(json, "appstore_app_id");
    config.googlePlayAppId = JsonRead::stringOr(json, "google_play_app_id");
    config.appGalleryAppId = JsonRead::stringOr(json, "app_gallery_app_id");
    config.intercomAppId = JsonRead::stringOr(json, "intercom_app_id");
    config.intercomIosApiKey = JsonRead::stringOr(json, "intercom_ios_api_key");
    config.intercomAndroidApiKey = JsonRead::stringOr(json, "intercom_android_api_key");
    config.deepLinkSchema = JsonRead::stringOr(json, "deep_link_schema");
    config.vendorVersion = JsonRead::stringOr(json, "vendor_version");
    config.miniappAuthUrl = JsonRead::stringOr(json, "miniapp_auth_url");
    config.designConfig = JsonRead::modelOr(json, "config", DesignConfig::fromJson, DesignConfig());
    config.firebaseConfig = JsonRead::nullableModel(json, "firebase_config", FirebaseConfig::fromJson);
    config.googleServicesConfig = JsonRead::nullableString(json, "google_services_config");
    config.googleServiceInfo = JsonRead::nullableString(json, "google_service_info");
    config.agconnectServices = JsonRead::nullableString(json, "agconnect_services");
    return config;
}

Json GeneralConfig::toJson() const
{
    Json json = Json::object();
    json["title"] = JsonWrite::string(title);
    json["slug"] = JsonWrite::string(slug);
    json["icon"] = JsonWrite::string(icon);
    json["icon_background_color"] = JsonWrite::string(iconBackgroundColor);
    json["appstore_app_id"] = JsonWrite::string(appstoreAppId);
    json["google_play_app_id"] = JsonWrite::string(googlePlayAppId);
    json["app_gallery_app_id"] = JsonWrite::string(appGalleryAppId);
    json["intercom_app_id"] = JsonWrite::string(intercomAppId);
    json["intercom_ios_api_key"] = JsonWrite::string(intercomIosApiKey);
    json["intercom_android_api_key"] = JsonWrite::string(intercomAndroidApiKey);
    json["deep_link_schema"] = JsonWrite::string(deepLinkSchema);
    json["vendor_version"] = JsonWrite::string(vendorVersion);
    json["miniapp_auth_url"] = JsonWrite::string(miniappAuthUrl);
    json["config"] = designConfig.toJson();
    if (firebaseConfig) {
        json["firebase_config"] = firebaseConfig->toJson();
    }
    if (googleServicesConfig) {
        json["google_services_config"] = JsonWrite::string(*googleServicesConfig);
    }
    if (googleServiceInfo) {
        json["google_service_info"] = JsonWrite::string(*googleServiceInfo);
    }
    if (agconnectServices) {
        json["agconnect_services"] = JsonWrite::string(*agconnectServices);
    }
    return json;
}
