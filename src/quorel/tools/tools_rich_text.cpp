/*
 * Turns marked-up text into styled runs in steps that share one list of pieces. prepareText makes
 * a single `text` piece, the split methods cut it up in place, and buildSpans makes one span per
 * piece in the same order. A split touches `text` pieces only, so the kind that is split out first
 * keeps its text and later tags inside it stay as written. Band colours come from a key table per
 * preset, read through the active design.
 */
#include "quorel/tools/tools_rich_text.h"

#include "quorel/services/service_quorel_design.h"
#include "support/di/current.h"

#include <QRegularExpression>

namespace {

// Two characters, a backslash and an n, as opposed to the single line feed below.
const QString kEscapedLineBreak = QStringLiteral("\\n");
const QString kLineBreak = QStringLiteral("\n");

// Band colour keys of the colour kinds, per preset; nothing is a transparent band.
std::optional<BasicColorKey> basicBandKey(TextItemType type)
{
    using Key = BasicColorKey;
    // dark_2, tertiary and hint have no key in this preset and reach the default. Because of that
    // default, a new colour kind compiles without a case here and is drawn without a band.
    switch (type) {
    case TextItemType::plain_1: return Key(DesignColor::plain_1);
    case TextItemType::plain_2: return Key(DesignColor::plain_2);
    case TextItemType::basic_1: return Key(DesignColor::basic_1);
    case TextItemType::basic_2: return Key(DesignColor::basic_2);
    case TextItemType::basic_3: return Key(DesignColor::basic_3);
    case TextItemType::dark_1: return Key(DesignColor::dark_1);
    case TextItemType::superdark: return Key(DesignColor::superdark);
    case TextItemType::light: return Key(DesignColor::light);
    case TextItemType::general: return Key(DesignColor::general);
    case TextItemType::generalV2: return Key(DesignColor::general_v2);
    case TextItemType::secondary: return Key(DesignColor::secondary);
    case TextItemType::secondaryV2: return Key(DesignColor::secondary_v2);
    case TextItemType::green: return Key(DesignColor::green);
    case TextItemType::error: return Key(DesignColor::error);
    case TextItemType::success: return Key(DesignColor::success);
    default: return std::nullopt;
    }
}

std::optional<ClassicColorKey> classicBandKey(TextItemType type)
{
    using Key = ClassicColorKey;
    // This preset has no key for plain_2, light, generalV2, secondaryV2 and green; those pieces
    // get a transparent band.
    switch (type) {
    case TextItemType::plain_1: return Key(DesignColor::plain_1);
    case TextItemType::basic_1: return Key(DesignColor::basic_1);
    case TextItemType::basic_2: return Key(DesignColor::basic_2);
    case TextItemType::basic_3: return Key(DesignColor::basic_3);
    case TextItemType::dark_1: return Key(DesignColor::dark_1);
    case TextItemType::dark_2: return Key(DesignColor::dark_2);
    case TextItemType::superdark: return Key(DesignColor::superdark);
    case TextItemType::general: return Key(DesignColor::general);
    case TextItemType::secondary: return Key(DesignColor::secondary);
    case TextItemType::tertiary: return Key(DesignColor::tertiary);
    case TextItemType::error: return Key(DesignColor::error);
    case TextItemType::success: return Key(DesignColor::success);
    case TextItemType::hint: return Key(DesignColor::hint);
    default: return std::nullopt;
    }
}

std::optional<ModernColorKey> modernBandKey(TextItemType type)
{
    using Key = ModernColorKey;
    // The shortest of the three tables: plain_2, dark_2, superdark, light, generalV2, secondaryV2
    // and hint have no key here.
    switch (type) {
    case TextItemType::plain_1: return Key(DesignColor::plain_1);
    case TextItemType::basic_1: return Key(DesignColor::basic_1);
    case TextItemType::basic_2: return Key(DesignColor::basic_2);
    case TextItemType::basic_3: return Key(DesignColor::basic_3);
    case TextItemType::dark_1: return Key(DesignColor::dark_1);
    case TextItemType::general: return Key(DesignColor::general);
    case TextItemType::secondary: return Key(DesignColor::secondary);
    case TextItemType::tertiary: return Key(DesignColor::tertiary);
    case TextItemType::green: return Key(DesignColor::green);
    case TextItemType::error: return Key(DesignColor::error);
    case TextItemType::success: return Key(DesignColor::success);
    default: return std::nullopt;
    }
}

// Callers hold the returned pointer while they use the design, so it stays alive for the whole
// expression.
std::shared_ptr<ServiceQuorelDesign> design()
{
    // Before the design service exists, the built-in design answers.
    auto current = Current<ServiceQuorelDesign>::get();
    if (!current) {
        // Made on first need and then reused, so calls without a service share one instance.
        static const auto builtIn = std::make_shared<ServiceQuorelDesign>();
        return builtIn;
    }
    return current;
}

} // namespace

TextItems ToolsRichText::prepareText(const QString &text)
{
    // On one line, the greedy expression takes everything from the first "!hide!" to the last.
    static const QRegularExpression hidden(QStringLiteral("!hide!.*!hide!"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString oneLine = text;
    // Real breaks become backslash-n first, so a hidden part that spans several lines is also one
    // line to the expression.
    oneLine.replace(kLineBreak, kEscapedLineBreak);
    // "A!hide!b!hide!C!hide!d!hide!E" becomes "AE": the C between the two hidden parts goes as
    // well. A single "!hide!" has no partner, matches nothing and stays in the text.
    oneLine.remove(hidden);
    // Both spellings of a line break come out as real ones, including those that were escaped in
    // the input.
    oneLine.replace(kEscapedLineBreak, kLineBreak);
    return {TextItem{oneLine, TextItemType::text, QString()}};
}

void ToolsRichText::splitByTag(TextItems &items, const QString &tag, TextItemType type)
{
    // The step is left to the body, because one piece may be replaced by several.
    for (qsizetype i = 0; i < items.size();) {
        if (items[i].type != TextItemType::text) {
            ++i;
            continue;
        }
        // Empty parts must be kept here, since the position decides the kind. "@GREEN@a@GREEN@b"
        // gives "", "a", "b", so "a" sits at position 1 and becomes green; without the leading
        // empty part it would be at 0 and stay text.
        const QStringList parts = items[i].text.split(tag, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        TextItems pieces;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            // Dropped only now, after the empty part has served to count positions.
            if (!parts[p].isEmpty()) {
                pieces.append(TextItem{parts[p], p % 2 == 0 ? TextItemType::text : type, QString()});
            }
        }
        // The piece is replaced only when the split changed something that shows: several
        // pieces, or one of the tag's kind. Tags around nothing ("@GREEN@@GREEN@") or a tag at
        // the very end leave the piece as written, tags included.
        const bool changed = pieces.size() > 1 || (pieces.size() == 1 && pieces.first().type != TextItemType::text);
        // "@GREEN@abc" gives one green piece and is replaced; "abc@GREEN@" gives one `text` piece
        // and is not.
        if (!changed) {
            ++i;
            continue;
        }
        // The pieces take the place of the removed one from index i on, which keeps the reading
        // order.
        items.remove(i);
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            items.insert(i + p, pieces[p]);
        }
        // Moves past the new pieces; their texts were cut at every occurrence of this tag, so none
        // is left to find.
        i += pieces.size();
    }
}

void ToolsRichText::splitByPromocode(TextItems &items)
{
    // Dereferenced without a check because the promocode row of the type table has a tag.
    splitByTag(items, *TextItemTypes::tag(TextItemType::promocode), TextItemType::promocode);
}

void ToolsRichText::splitByColors(TextItems &items)
{
    // The list order settles nesting. In "@GENERAL@a@GREEN@b@GREEN@@GENERAL@" general comes first
    // and takes "a@GREEN@b@GREEN@" as one piece, which the later green pass skips.
    for (const TextItemType type : TextItemTypes::colors()) {
        splitByTag(items, *TextItemTypes::tag(type), type);
    }
}

QString ToolsRichText::prepareDishName(const QString &name)
{
    static const QRegularExpression twoGroups(QStringLiteral("([0-9]+) ([0-9]+) ₽"));
    static const QRegularExpression oneGroup(QStringLiteral("([0-9]+) ₽"));
    QString result = name;
    // The longer pattern has to run first. If "200 ₽" in "1 200 ₽" were joined first, the plain
    // space before "₽" would be gone, this pattern would no longer match, and a line could still
    // break between 1 and 200.
    result.replace(twoGroups, QStringLiteral("\\1\u00A0\\2\u00A0₽"));
    result.replace(oneGroup, QStringLiteral("\\1\u00A0₽"));
    return result;
}

namespace {

// The stored name of a band key, nothing for none.
template <class Key>
std::optional<QString> bandKeyName(const std::optional<Key> &key)
{
    if (!key) {
        return std::nullopt;
    }
    // The length is passed along, so the name need not end in a null character.
    return QString::fromLatin1(key->name().data(), qsizetype(key->name().size()));
}

// The preset's colour of a band key, transparent for none.
template <class Preset, class Key>
QColor bandKeyColor(const Preset &preset, const std::optional<Key> &key)
{
    return key ? preset.color(*key) : QColor(Qt::transparent);
}

} // namespace

std::optional<QString> ToolsRichText::bandColorKey(TextItemType type)
{
    // The presets have different key types, so each branch reduces its key to the same optional
    // string.
    return design()->configSwitch([type](const DesignConfigBasic &) { return bandKeyName(basicBandKey(type)); },
                                  [type](const DesignConfigClassic &) { return bandKeyName(classicBandKey(type)); },
                                  [type](const DesignConfigModern &) { return bandKeyName(modernBandKey(type)); });
}

QColor ToolsRichText::bandColor(TextItemType type)
{
    // Same choice as in bandColorKey, but the preset itself is needed here to turn the key into a
    // colour.
    return design()->configSwitch(
        [type](const DesignConfigBasic &preset) { return bandKeyColor(preset, basicBandKey(type)); },
        [type](const DesignConfigClassic &preset) { return bandKeyColor(preset, classicBandKey(type)); },
        [type](const DesignConfigModern &preset) { return bandKeyColor(preset, modernBandKey(type)); });
}

QList<TextSpan> ToolsRichText::buildSpans(const TextItems &items, const std::optional<QColor> &baseColor,
                                          bool upperCase)
{
    const QColor base = baseColor.value_or(QColor(Qt::white));
    // Looked up once per call and shared by all pieces that use it.
    const QColor general = design()->color(DesignColor::general);
    QList<TextSpan> spans;
    spans.reserve(items.size());
    for (const TextItem &item : items) {
        TextSpan span;
        // Only the drawn text changes case; a link is taken from `args` as it is.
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
            // Plain text skips the design lookup and keeps the transparent band a new span starts
            // with.
            if (TextItemTypes::isColor(item.type)) {
                span.bandColor = bandColor(item.type);
            }
            break;
        }
        spans.append(span);
    }
    return spans;
}
