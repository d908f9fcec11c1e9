#pragma once

#include "quorel/models/brand.h"
#include "quorel/models/firebase_config.h"
#include "quorel/models/general_config.h"
#include "quorel/models/localization.h"
#include "support/json/json_serializable_model.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The white-label build configuration: the general part with the design, the localizations and
// the text overrides. Every key is optional ({} is a valid document).
class BuildConfig : public JsonSerializableModel {
public:
    GeneralConfig generalConfig;
    QList<Localization> localizations;

    // Reads a whole document; throws JsonDecodeError when it does not have the expected shape.
    static BuildConfig fromJson(const Json &json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("BuildConfig"); }

    // "texts_model": text key to a text, or to an object of language code to text. Setting a
    // value of another shape throws JsonDecodeError.
    const Json &textsModel() const { return m_textsModel; }
    void setTextsModel(Json textsModel);

    // The override for a text key: a string value as it is, an object value's "ru" entry;
    // nothing when the key is absent or the object has no "ru" entry.
    std::optional<QString> getTranslate(const QString &name) const;

    // The language of text overrides.
    static QString languageCode() { return QStringLiteral("ru"); }

private:
    Json m_textsModel = Json::object();
    QHash<QString, QString> m_translations;
};
