#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

// "firebase_config" of the build configuration (used by other applications of the white-label
// family). Strings are empty when absent.
class FirebaseConfig : public JsonSerializableModel {
public:
    QString androidPackageName;
    QString iosAppId;
    QString iosBundleId;

    static FirebaseConfig fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("FirebaseConfig"); }
};
