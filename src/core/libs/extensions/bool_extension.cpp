/*
 * Turns a loosely typed JSON value into a boolean by trying its type in turn. A value that no
 * branch accepts, such as an array, an object or the number 2, ends in the empty result.
 */
#include "core/libs/extensions/bool_extension.h"

std::optional<bool> BoolExtension::asBool(const Json &value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        const QString word = JsonText::toQString(value.get_ref<const std::string &>()).toLower();
        if (word == u"true" || word == u"1" || word == u"yes" || word == u"on") {
            return true;
        }
        if (word == u"false" || word == u"0" || word == u"no" || word == u"off") {
            return false;
        }
        return std::nullopt;
    }
    // Compared as a double, so 1 and 1.0 both give true, while 0.5 matches neither test and falls
    // through.
    if (value.is_number()) {
        const double number = value.get<double>();
        if (number == 1) {
            return true;
        }
        if (number == 0) {
            return false;
        }
    }
    return std::nullopt;
}
