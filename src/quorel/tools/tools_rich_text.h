#pragma once

#include "quorel/tools/text_item.h"
#include "quorel/tools/text_span.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The in-band markup of promotion names and the runs the views draw from it.
//
// Markup: colour tags ("@GENERAL@20%@GENERAL@") mark words that get a coloured band behind
// them, "!code!" marks a promo code, "!hide!" text that is not shown; tags are matched without
// regard to letter case. A line break may be written as a real one or as backslash and n.
class ToolsRichText {
public:
    // The text with everything from the first to the last "!hide!" removed (letter case
    // matters), as one `text` piece. Backslash-n becomes a line break.
    static TextItems prepareText(const QString &text);

    // Splits every `text` piece at "!code!": the enclosed parts become `promocode` pieces.
    static void splitByPromocode(TextItems &items);
    // Splits every `text` piece at each colour tag in turn, in the order of
    // TextItemTypes::colors().
    static void splitByColors(TextItems &items);
    // Splits every `text` piece at `tag`: parts at even positions stay `text`, parts at odd
    // positions become `type`; empty parts are dropped. The piece is replaced only when that
    // gives more than one piece or one piece of `type`; otherwise it stays as written, tags
    // included. Pieces of other kinds are left as they are, so a tag inside one stays in its
    // text. An unclosed tag makes the rest `type`.
    static void splitByTag(TextItems &items, const QString &tag, TextItemType type);

    // The drawn runs of the pieces. `text` pieces and colour pieces take `baseColor` (white
    // when none); promo codes, accents, links and e-mails the design colour "general". Texts
    // are upper-cased when `upperCase`. Each colour piece also carries its band colour.
    static QList<TextSpan> buildSpans(const TextItems &items, const std::optional<QColor> &baseColor,
                                      bool upperCase);

    // The design colour key of the band behind a piece of this kind in the active preset;
    // nothing for a transparent band.
    static std::optional<QString> bandColorKey(TextItemType type);
    // That colour in the active design; transparent when there is none.
    static QColor bandColor(TextItemType type);

    // Prices in a dish name keep together: "от 1 200 ₽" gets no-break spaces (U+00A0) between
    // the number groups and before "₽".
    static QString prepareDishName(const QString &name);
};
