/*
 * Packs a span into a map for QML, giving the kind by its name instead of its enum value.
 */
#include "quorel/tools/text_span.h"

QVariantMap TextSpan::toVariantMap() const
{
    return {
        {QStringLiteral("text"), text},
        {QStringLiteral("color"), color},
        {QStringLiteral("type"), TextItemTypes::name(type)},
        {QStringLiteral("bandColor"), bandColor},
        {QStringLiteral("clickable"), clickable},
        {QStringLiteral("link"), link},
    };
}
