/*
 * Turns marked-up text into typed pieces, and the pieces into coloured spans. prepareText strips
 * hidden parts and gives a single text item. The split methods then cut a list in place and touch
 * only items still of type text, so the split that runs first claims a stretch. buildSpans maps
 * each item to one span with its colour, link and band. A band colour takes two steps:
 * bandColorKey picks a key by design preset, and bandColor looks that key up in the design.
 * prepareDishName stands apart and only fixes the spaces in prices.
 */
#include "app/libs/quorel_core/tools/tools_rich_text.h"

#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/current.h"

#include <QRegularExpression>

namespace {

// Two characters, a backslash and an n, as opposed to the real line break below.
const QString kEscapedLineBreak = QStringLiteral("\\n");
const QString kLineBreak = QStringLiteral("\n");

using BandKey = std::optional<QString>;

BandKey key(const char *name)
{
    return QString::fromLatin1(name);
}

// Band colour keys of the colour kinds, per preset; nothing is a transparent band.
BandKey basicBandKey(TextItemType type)
{
    // Kinds that are no colour, such as url, and colours this preset lacks, such as tertiary and
    // hint, both end in default and get no key.
    switch (type) {
    case TextItemType::plain_1: return key("plain_1");
    case TextItemType::plain_2: return key("plain_2");
    case TextItemType::basic_1: return key("basic_1");
    case TextItemType::basic_2: return key("basic_2");
    case TextItemType::basic_3: return key("basic_3");
    case TextItemType::dark_1: return key("dark_1");
    case TextItemType::superdark: return key("superdark");
    case TextItemType::light: return key("light");
    case TextItemType::general: return key("general");
    // For the V2 kinds the key is spelled differently from the enumerator, so it can't be derived
    // from the name.
    case TextItemType::generalV2: return key("general_v2");
    case TextItemType::secondary: return key("secondary");
    case TextItemType::secondaryV2: return key("secondary_v2");
    case TextItemType::green: return key("green");
    case TextItemType::error: return key("error");
    case TextItemType::success: return key("success");
    default: return std::nullopt;
    }
}

// Unlike the basic list, this one has dark_2, tertiary and hint, but not plain_2, light, green or
// the V2 kinds.
BandKey classicBandKey(TextItemType type)
{
    switch (type) {
    case TextItemType::plain_1: return key("plain_1");
    case TextItemType::basic_1: return key("basic_1");
    case TextItemType::basic_2: return key("basic_2");
    case TextItemType::basic_3: return key("basic_3");
    case TextItemType::dark_1: return key("dark_1");
    case TextItemType::dark_2: return key("dark_2");
    case TextItemType::superdark: return key("superdark");
    case TextItemType::general: return key("general");
    case TextItemType::secondary: return key("secondary");
    case TextItemType::tertiary: return key("tertiary");
    case TextItemType::error: return key("error");
    case TextItemType::success: return key("success");
    case TextItemType::hint: return key("hint");
    default: return std::nullopt;
    }
}

// Compared with classic, green is added, while dark_2, superdark and hint are dropped and so get a
// transparent band.
BandKey modernBandKey(TextItemType type)
{
    switch (type) {
    case TextItemType::plain_1: return key("plain_1");
    case TextItemType::basic_1: return key("basic_1");
    case TextItemType::basic_2: return key("basic_2");
    case TextItemType::basic_3: return key("basic_3");
    case TextItemType::dark_1: return key("dark_1");
    case TextItemType::general: return key("general");
    case TextItemType::secondary: return key("secondary");
    case TextItemType::tertiary: return key("tertiary");
    case TextItemType::green: return key("green");
    case TextItemType::error: return key("error");
    case TextItemType::success: return key("success");
    default: return std::nullopt;
    }
}

// The lookup is repeated on each call, so a registered design takes over from the built-in one as
// soon as it is there.
std::shared_ptr<ServiceQuorelDesign> design()
{
    // Before the design service exists, the built-in design answers.
    auto current = Current<ServiceQuorelDesign>::get();
    if (!current) {
        static const auto builtIn = std::make_shared<ServiceQuorelDesign>();
        return builtIn;
    }
    return current;
}

} // namespace

// Returns one item even when the text is empty after the removal. A lone "!hide!" has no partner
// to match and stays in the text.
TextItems ToolsRichText::prepareText(const QString &text)
{
    // On one line, the greedy expression takes everything from the first "!hide!" to the last.
    static const QRegularExpression hidden(QStringLiteral("!hide!.*!hide!"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString oneLine = text;
    oneLine.replace(kLineBreak, kEscapedLineBreak);
    // "a!hide!b!hide!c!hide!d!hide!e" becomes "ae": the c between the two pairs goes as well.
    oneLine.remove(hidden);
    // A backslash and n that were already in the input become a real line break here too.
    oneLine.replace(kEscapedLineBreak, kLineBreak);
    return {TextItem{oneLine, TextItemType::text, QString()}};
}

// Cuts each text item at the tag, ignoring case, and gives the enclosed parts the type. Items that
// already have another type are left whole.
void ToolsRichText::splitByTag(TextItems &items, const QString &tag, TextItemType type)
{
    for (qsizetype i = 0; i < items.size();) {
        if (items[i].type != TextItemType::text) {
            ++i;
            continue;
        }
        // Empty parts are kept because the index tells inside from outside: "a@GREEN@b@GREEN@c"
        // gives a, b and c, and b at odd index 1 takes the type. With a tag at the start, part 0
        // is empty and the count still holds. A tag that is not closed gives its type to the rest
        // of the item.
        const QStringList parts = items[i].text.split(tag, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        TextItems pieces;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (!parts[p].isEmpty()) {
                pieces.append(TextItem{parts[p], p % 2 == 0 ? TextItemType::text : type, QString()});
            }
        }
        // The piece is replaced only when the split changed something that shows: several
        // pieces, or one of the tag's kind. Tags around nothing ("@GREEN@@GREEN@") or a tag at
        // the very end leave the piece as written, tags included.
        const bool changed = pieces.size() > 1 || (pieces.size() == 1 && pieces.first().type != TextItemType::text);
        if (!changed) {
            ++i;
            continue;
        }
        items.remove(i);
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            items.insert(i + p, pieces[p]);
        }
        // Moves past the inserted pieces to the next old item; pieces is not empty here, so the
        // loop advances.
        i += pieces.size();
    }
}

// The tag is dereferenced, so TextItemTypes must hold one for promocode.
void ToolsRichText::splitByPromocode(TextItems &items)
{
    splitByTag(items, *TextItemTypes::tag(TextItemType::promocode), TextItemType::promocode);
}

// Colours do not nest: a piece coloured by an earlier pass is no longer text, so tags of later
// colours inside it stay as written. The order of colors() therefore matters.
void ToolsRichText::splitByColors(TextItems &items)
{
    for (const TextItemType type : TextItemTypes::colors()) {
        splitByTag(items, *TextItemTypes::tag(type), type);
    }
}

// Puts no-break spaces into rouble prices so that a line wrap can't part the digits from each
// other or from the sign.
QString ToolsRichText::prepareDishName(const QString &name)
{
    static const QRegularExpression twoGroups(QStringLiteral("([0-9]+) ([0-9]+) ₽"));
    static const QRegularExpression oneGroup(QStringLiteral("([0-9]+) ₽"));
    QString result = name;
    // Must run before the one-group step, which would take "500 ₽" out of "1 500 ₽" and leave no
    // plain space before the sign for this expression to match.
    result.replace(twoGroups, QStringLiteral("\\1\u00A0\\2\u00A0₽"));
    result.replace(oneGroup, QStringLiteral("\\1\u00A0₽"));
    return result;
}

// Each preset has its own key list, so the same kind can have a band in one design and none in
// another.
std::optional<QString> ToolsRichText::bandColorKey(TextItemType type)
{
    return design()->configSwitch([type](const DesignConfigBasic &) { return basicBandKey(type); },
                                  [type](const DesignConfigClassic &) { return classicBandKey(type); },
                                  [type](const DesignConfigModern &) { return modernBandKey(type); });
}

QColor ToolsRichText::bandColor(TextItemType type)
{
    const auto key = bandColorKey(type);
    if (!key) {
        return QColor(Qt::transparent);
    }
    // A key the design has no colour for ends the same way as a missing key, with a transparent
    // band.
    return design()->findColor(*key).value_or(QColor(Qt::transparent));
}

// Gives one span per item, in the same order. Without a base colour the text is white.
QList<TextSpan> ToolsRichText::buildSpans(const TextItems &items, const std::optional<QColor> &baseColor,
                                          bool upperCase)
{
    const QColor base = baseColor.value_or(QColor(Qt::white));
    // Accent colour for promocodes, accents and links; falls back to the base colour if the design
    // has none.
    const QColor general = design()->findColor(QStringLiteral("general")).value_or(base);
    QList<TextSpan> spans;
    spans.reserve(items.size());
    for (const TextItem &item : items) {
        TextSpan span;
        // Only the shown text is upper-cased; links are taken from args and keep their case.
        span.text = upperCase ? item.text.toUpper() : item.text;
        span.type = item.type;
        switch (item.type) {
        case TextItemType::promocode:
        case TextItemType::accent:
            span.color = general;
            break;
        case TextItemType::url:
            span.color = general;
            span.clickable = true;
            span.link = item.args;
            break;
        case TextItemType::email:
            span.color = general;
            span.clickable = true;
            span.link = QStringLiteral("mailto:") + item.args;
            break;
        default:
            // Text and colour pieces keep the base colour; a colour piece's colour is its band.
            span.color = base;
            if (TextItemTypes::isColor(item.type)) {
                span.bandColor = bandColor(item.type);
            }
            break;
        }
        spans.append(span);
    }
    return spans;
}
