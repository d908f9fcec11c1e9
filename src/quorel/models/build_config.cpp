/*
 * Reads and writes the build configuration and answers lookups of text overrides. The raw
 * "texts_model" is kept for writing back, beside a flat table of key to text for one language that
 * getTranslate searches. setTextsModel is the one place that fills both, so they stay in step.
 */
#include "quorel/models/build_config.h"

namespace {

// Checks the shape of "texts_model" and collects the texts of `language`.
QHash<QString, QString> translationsOf(const Json &textsModel, const std::string &language)
{
    if (!textsModel.is_object()) {
        throw JsonDecodeError({}, "expected object, got " + JsonText::typeName(textsModel));
    }
    QHash<QString, QString> result;
    for (auto it = textsModel.begin(); it != textsModel.end(); ++it) {
        const Json &value = it.value();
        if (value.is_string()) {
            result.insert(JsonText::toQString(it.key()), JsonText::toQString(value.get_ref<const std::string &>()));
            continue;
        }
        if (!value.is_object()) {
            throw JsonDecodeError(it.key(), "expected text or object, got " + JsonText::typeName(value));
        }
        for (auto entry = value.begin(); entry != value.end(); ++entry) {
            // A null text counts as no entry: {"cart": {"ru": null}} gives no override for "cart".
            if (entry->is_null()) {
                continue;
            }
            // Checked before the language is compared, so a number under "en" fails the whole
            // model although only "ru" texts are collected.
            if (!entry->is_string()) {
                throw JsonDecodeError(it.key() + "." + entry.key(), "expected text, got " + JsonText::typeName(*entry));
            }
            if (entry.key() == language) {
                result.insert(JsonText::toQString(it.key()), JsonText::toQString(entry->get_ref<const std::string &>()));
            }
        }
    }
    return result;
}

} // namespace

BuildConfig BuildConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    BuildConfig config;
    config.generalConfig = JsonRead::modelOr(json, "general_config", GeneralConfig::fromJson, GeneralConfig());
    config.localizations = JsonRead::modelList(json, "localizations", Localization::fromJson);
    auto texts = json.find("texts_model");
    if (texts != json.end() && !texts->is_null()) {
        // The lambda returns 0 only to give member a result; the value is dropped.
        JsonRead::member("texts_model", [&] {
            config.setTextsModel(*texts);
            return 0;
        });
    }
    return config;
}

Json BuildConfig::toJson() const
{
    Json json = Json::object();
    json["general_config"] = generalConfig.toJson();
    json["localizations"] = JsonWrite::modelList(localizations);
    json["texts_model"] = m_textsModel;
    return json;
}

void BuildConfig::setTextsModel(Json textsModel)
{
    // Built before the move, which empties the argument. If the shape is wrong this throws first,
    // and both members keep their old content.
    m_translations = translationsOf(textsModel, languageCode().toStdString());
    m_textsModel = std::move(textsModel);
}

std::optional<QString> BuildConfig::getTranslate(const QString &name) const
{
    auto it = m_translations.constFind(name);
    if (it == m_translations.constEnd()) {
        return std::nullopt;
    }
    return *it;
}
