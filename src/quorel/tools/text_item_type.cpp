/*
 * Answers name and tag lookups from one table with a row per kind, searched from the top. The
 * colour kinds form a separate list, which decides both what counts as a colour and the order in
 * which ToolsRichText::splitByColors tries the tags. A new colour kind needs an entry in both,
 * because the splitter dereferences the tag of each listed kind without a check.
 */
#include "quorel/tools/text_item_type.h"

namespace {

struct TypeInfo {
    TextItemType type;
    const char *name;
    // Null for kinds that have no markup of their own.
    const char *tag;
};

constexpr TypeInfo kTypes[] = {
    {TextItemType::text, "text", nullptr},
    {TextItemType::promocode, "promocode", "!code!"},
    {TextItemType::accent, "accent", nullptr},
    {TextItemType::url, "url", nullptr},
    {TextItemType::email, "email", nullptr},
    {TextItemType::plain_1, "plain_1", "@PLAIN_1@"},
    {TextItemType::plain_2, "plain_2", "@PLAIN_2@"},
    {TextItemType::basic_1, "basic_1", "@BASIC_1@"},
    {TextItemType::basic_2, "basic_2", "@BASIC_2@"},
    {TextItemType::basic_3, "basic_3", "@BASIC_3@"},
    {TextItemType::dark_1, "dark_1", "@DARK_1@"},
    {TextItemType::dark_2, "dark_2", "@DARK_2@"},
    {TextItemType::superdark, "superdark", "@SUPERDARK@"},
    {TextItemType::light, "light", "@LIGHT@"},
    {TextItemType::general, "general", "@GENERAL@"},
    {TextItemType::generalV2, "generalV2", "@GENERAL_V2@"},
    {TextItemType::secondary, "secondary", "@SECONDARY@"},
    {TextItemType::secondaryV2, "secondaryV2", "@SECONDARY_V2@"},
    {TextItemType::tertiary, "tertiary", "@TERTIARY@"},
    {TextItemType::green, "green", "@GREEN@"},
    {TextItemType::error, "error", "@ERROR@"},
    {TextItemType::success, "success", "@SUCCESS@"},
    {TextItemType::hint, "hint", "@HINT@"},
};

// A kind without a row gets the first one, so the `text` row has to stay at the top of the table.
const TypeInfo &infoOf(TextItemType type)
{
    for (const TypeInfo &info : kTypes) {
        if (info.type == type) {
            return info;
        }
    }
    return kTypes[0];
}

} // namespace

const QList<TextItemType> &TextItemTypes::colors()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const QList<TextItemType> colors = {
        TextItemType::plain_1,   TextItemType::plain_2,   TextItemType::basic_1,     TextItemType::basic_2,
        TextItemType::basic_3,   TextItemType::dark_1,    TextItemType::dark_2,      TextItemType::superdark,
        TextItemType::light,     TextItemType::general,   TextItemType::generalV2,   TextItemType::secondary,
        TextItemType::secondaryV2, TextItemType::tertiary, TextItemType::green,      TextItemType::error,
        TextItemType::success,   TextItemType::hint,
    };
    return colors;
}

bool TextItemTypes::isColor(TextItemType type)
{
    return colors().contains(type);
}

QString TextItemTypes::name(TextItemType type)
{
    return QString::fromLatin1(infoOf(type).name);
}

std::optional<QString> TextItemTypes::tag(TextItemType type)
{
    const char *tag = infoOf(type).tag;
    // Tested before the conversion: a null pointer would become a null QString, which callers
    // could not tell from a present tag.
    if (!tag) {
        return std::nullopt;
    }
    return QString::fromLatin1(tag);
}
