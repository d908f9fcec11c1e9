/*
 * Converts the questionnaire to and from JSON through one table that pairs each JSON key with a
 * member, so reading and writing use the same names.
 */
#include "quorel/models/design_config_questionnaire.h"

#include <array>
#include <utility>

namespace {

using QuestionnaireField = std::optional<Json> DesignConfigQuestionnaire::*;

const std::array<std::pair<const char *, QuestionnaireField>, 5> &questionnaireFields()
{
    // The size 5 also stands in the return type; a sixth row needs both raised.
    static const std::array<std::pair<const char *, QuestionnaireField>, 5> table{{
        {"sex", &DesignConfigQuestionnaire::sex},
        {"email", &DesignConfigQuestionnaire::email},
        {"last_name", &DesignConfigQuestionnaire::lastName},
        {"birth_date", &DesignConfigQuestionnaire::birthDate},
        {"first_name", &DesignConfigQuestionnaire::firstName},
    }};
    return table;
}

} // namespace

DesignConfigQuestionnaire DesignConfigQuestionnaire::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    DesignConfigQuestionnaire questionnaire;
    for (const auto &[key, field] : questionnaireFields()) {
        auto it = json.find(key);
        // Null counts as absent, but false, 0 and "" are kept: {"sex": null, "email": false} is
        // written back as {"email": false}.
        if (it != json.end() && !it->is_null()) {
            questionnaire.*field = *it;
        }
    }
    return questionnaire;
}

Json DesignConfigQuestionnaire::toJson() const
{
    // Starts as an object, so an empty questionnaire gives {}.
    Json json = Json::object();
    for (const auto &[key, field] : questionnaireFields()) {
        if (this->*field) {
            json[key] = *(this->*field);
        }
    }
    return json;
}
