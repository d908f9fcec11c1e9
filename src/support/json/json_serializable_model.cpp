#include "support/json/json_serializable_model.h"

QString JsonSerializableModel::toJsonString() const
{
    return JsonText::dump(toJson());
}

QString JsonSerializableModel::toString() const
{
    return className() + QStringLiteral(": ") + JsonMask::maskedText(toJson());
}

bool JsonMask::isSecretKey(const std::string &key)
{
    // The size test must come first, as the subtraction would wrap around for a key shorter than
    // the suffix.
    auto endsWith = [&key](const std::string &suffix) {
        return key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // RawJsonMask looks for these keys' marks: keep the two in step.
    // Link records, then the access keys and passwords that build configurations carry
    // ("click_house_password", "api_key", "intercom_ios_api_key", "app_metrica_key").
    return key == "password" || key == "settings_pin" || key == "access_token" || key == "refresh_token"
        || endsWith("_password") || key == "api_key" || endsWith("_api_key") || key == "app_metrica_key"
        || endsWith("_secret");
}

bool JsonMask::isPersonalKey(const std::string &key)
{
    // RawJsonMask looks for these keys as they are: keep the two in step.
    return key == "surname" || key == "phoneNumber" || key == "cardNumber";
}

bool JsonMask::isMaskedKey(const std::string &key)
{
    return isSecretKey(key) || isPersonalKey(key);
}

Json JsonMask::masked(const Json &value)
{
    if (value.is_object()) {
        Json result = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isMaskedKey(it.key()) && !it.value().is_null()) {
                result[it.key()] = "***";
            } else {
                result[it.key()] = masked(it.value());
            }
        }
        return result;
    }
    if (value.is_array()) {
        Json result = Json::array();
        for (const Json &element : value) {
            result.push_back(masked(element));
        }
        return result;
    }
    return value;
}

QString JsonMask::maskedText(const Json &value)
{
    return JsonText::dump(masked(value));
}
