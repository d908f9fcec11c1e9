#pragma once

#include "quorel/tools/text_item_type.h"

#include <QColor>
#include <QString>
#include <QVariantMap>

// One styled run of a marked-up text, ready to draw: its text, its text colour and, for colour
// pieces, the band drawn behind it (transparent when none).
struct TextSpan {
    QString text;
    QColor color;
    TextItemType type = TextItemType::text;
    QColor bandColor = Qt::transparent;
    // Links and e-mails show a pointer and open `link` when tapped ("mailto:…" for e-mails).
    bool clickable = false;
    QString link;

    // For QML: {text, color, type, bandColor, clickable, link}.
    QVariantMap toVariantMap() const;

    bool operator==(const TextSpan &other) const = default;
};
