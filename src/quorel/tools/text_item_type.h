#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kind of a piece of marked-up text.
enum class TextItemType {
    text,
    promocode,
    // Known to the renderer; no parser of this system produces them.
    accent,
    url,
    email,
    // Colour kinds: the piece gets a band of that design colour behind it.
    plain_1,
    plain_2,
    basic_1,
    basic_2,
    basic_3,
    dark_1,
    dark_2,
    superdark,
    light,
    general,
    generalV2,
    secondary,
    secondaryV2,
    tertiary,
    green,
    error,
    success,
    hint,
};

namespace TextItemTypes {
// The 18 colour kinds, in the order their tags are split out.
const QList<TextItemType> &colors();
bool isColor(TextItemType type);
// The kind's name as written in code ("generalV2").
QString name(TextItemType type);
// The tag that opens and closes a span of this kind ("@GENERAL_V2@", "!code!"); nothing for
// kinds without a tag.
std::optional<QString> tag(TextItemType type);
} // namespace TextItemTypes
