/*
 * Reads and writes the questionnaire entries through one table of JSON keys and member pointers,
 * so both directions use the same keys and the values stay raw JSON. A new entry needs a table
 * row, and the array size raised with it.
 */
#include "app/libs/quorel_core/models/design_config_questionnaire.h"

#include <array>
#include <utility>

namespace {

using Field = std::optional<Json> DesignConfigQuestionnaire::*;

const std::array<std::pair<const char *, Field>, 5> &fields()
{
    static const std::array<std::pair<const char *, Field>, 5> table{{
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
    for (const auto &[key, field] : fields()) {
        auto it = json.find(key);
        // Null counts as absent: {"sex": null} leaves the field unset, and toJson then omits the
        // key.
        if (it != json.end() && !it->is_null()) {
            questionnaire.*field = *it;
        }
    }
    return questionnaire;
}

Json DesignConfigQuestionnaire::toJson() const
{
    Json json = Json::object();
    for (const auto &[key, field] : fields()) {
        if (this->*field) {
            json[key] = *(this->*field);
        }
    }
    return json;
}
