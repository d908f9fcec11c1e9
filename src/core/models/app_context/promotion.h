#pragma once

#include "quorel/tools/text_item.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"

#include <QString>
#include <QStringList>

// A promotion that applies to the order. The name may carry rich-text markup.
class Promotion {
public:
    QString name;
    QStringList tags;
    QString imageUrl;

    static Promotion fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    // The name as marked-up pieces: an empty promo code removed, the start trimmed, backslash-n and
    // "/n" turned into line breaks, a leading promo code put on a line of its own, only the
    // first `maxLines` lines of the name kept (all when `maxLines` is 0 or less; the promo code's
    // own line does not count), then hidden text removed and promo codes and colour tags split
    // out.
    TextItems getNameTextItems(int maxLines) const;
    // The lines the name may take when its text may take `maxLines`: one more for a leading
    // promo code's own line.
    int nameLineLimit(int maxLines) const;

    bool operator==(const Promotion &other) const = default;
};
