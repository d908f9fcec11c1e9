/*
 * Renders a piece as one readable line, taking the kind's name from TextItemTypes.
 */
#include "quorel/tools/text_item.h"

QString TextItem::toString() const
{
    return QStringLiteral("TextItem(text[") + text + QStringLiteral("] type[") + TextItemTypes::name(type)
           + QStringLiteral("] args[") + args + QStringLiteral("])");
}
