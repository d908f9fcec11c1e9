/*
 * Reads and writes a promotion and turns its marked-up name into text pieces for display. The line
 * limit and the pieces both start from the same trimmed name, so that a leading promo code is
 * recognised at its very beginning. Line breaks are settled on the raw text first; only then does
 * ToolsRichText split it into pieces.
 */
#include "core/models/app_context/promotion.h"

#include "quorel/tools/tools_rich_text.h"

#include <QRegularExpression>

Promotion Promotion::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    Promotion promotion;
    promotion.name = JsonRead::stringOr(json, "name");
    promotion.tags = JsonRead::stringList(json, "tags");
    promotion.imageUrl = JsonRead::stringOr(json, "imageUrl");
    return promotion;
}

void Promotion::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("name").string(name);
    out.key("tags").stringList(tags);
    out.key("imageUrl").string(imageUrl);
    out.endObject();
}

namespace {

const QRegularExpression &emptyCode()
{
    static const QRegularExpression pattern(QStringLiteral("!code!!code!"), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &leadingCode()
{
    // Needs a blank after the closing marker. The match is greedy, so it runs to the last such
    // marker on the first line, and without the multiline option ^ matches only at the start of
    // the text.
    static const QRegularExpression pattern(QStringLiteral("^(!code!.*!code! )"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The name without empty codes and leading blanks, as its lines are counted.
QString trimmedName(const QString &name)
{
    // Empty codes go first, since removing one can expose a blank: "!code!!code! Sale" becomes "
    // Sale", then "Sale".
    QString text = name;
    text.remove(emptyCode());
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) {
        ++start;
    }
    text.remove(0, start);
    return text;
}

} // namespace

int Promotion::nameLineLimit(int maxLines) const
{
    if (maxLines <= 0) {
        return maxLines;
    }
    // "!code!A!code! Sale" with maxLines 2 gives 3; plain "Sale" gives 2.
    return leadingCode().match(trimmedName(name)).hasMatch() ? maxLines + 1 : maxLines;
}

TextItems Promotion::getNameTextItems(int maxLines) const
{
    const int lineLimit = nameLineLimit(maxLines);
    QString text = trimmedName(name);
    // The literal is two characters, a backslash and an n, not a line break.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("/n"), QStringLiteral("\n"));
    // Has to precede the cut below, because the limit already includes the code's own line.
    text.replace(leadingCode(), QStringLiteral("\\1\n"));
    if (lineLimit > 0) {
        text = text.split(QLatin1Char('\n')).mid(0, lineLimit).join(QLatin1Char('\n'));
    }

    TextItems items = ToolsRichText::prepareText(text);
    ToolsRichText::splitByPromocode(items);
    ToolsRichText::splitByColors(items);
    return items;
}
