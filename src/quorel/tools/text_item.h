#pragma once

#include "quorel/tools/text_item_type.h"

#include <QList>
#include <QString>

// One piece of marked-up text, its tags taken out.
class TextItem {
public:
    QString text;
    TextItemType type = TextItemType::text;
    // Always empty in this system (a link target for url and email pieces).
    QString args;

    // "TextItem(text[…] type[…] args[…])"
    QString toString() const;

    bool operator==(const TextItem &other) const = default;
};

using TextItems = QList<TextItem>;
