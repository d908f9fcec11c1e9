#include "app/libs/quorel_core/tools/tools_rich_text.h"

#include <QRegularExpression>

namespace {

const QString kEscapedLineBreak = QStringLiteral("\\n");
const QString kLineBreak = QStringLiteral("\n");

} // namespace

TextItems ToolsRichText::prepareText(const QString &text)
{
    // On one line, the greedy expression takes everything from the first "!hide!" to the last.
    static const QRegularExpression hidden(QStringLiteral("!hide!.*!hide!"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString oneLine = text;
    oneLine.replace(kLineBreak, kEscapedLineBreak);
    oneLine.remove(hidden);
    oneLine.replace(kEscapedLineBreak, kLineBreak);
    return {TextItem{oneLine, TextItemType::text, QString()}};
}

void ToolsRichText::splitByTag(TextItems &items, const QString &tag, TextItemType type)
{
    for (qsizetype i = 0; i < items.size();) {
        if (items[i].type != TextItemType::text) {
            ++i;
            continue;
        }
        const QStringList parts = items[i].text.split(tag, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (parts.size() == 1) {
            ++i;
            continue;
        }
        TextItems pieces;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (!parts[p].isEmpty()) {
                pieces.append(TextItem{parts[p], p % 2 == 0 ? TextItemType::text : type, QString()});
            }
        }
        // A piece made only of tags around nothing ("@GREEN@@GREEN@") leaves nothing behind:
        // the markup itself is never shown.
        items.remove(i);
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            items.insert(i + p, pieces[p]);
        }
        i += pieces.size();
    }
}

void ToolsRichText::splitByPromocode(TextItems &items)
{
    splitByTag(items, *TextItemTypes::tag(TextItemType::promocode), TextItemType::promocode);
}

void ToolsRichText::splitByColors(TextItems &items)
{
    for (const TextItemType type : TextItemTypes::colors()) {
        splitByTag(items, *TextItemTypes::tag(type), type);
    }
}

QString ToolsRichText::prepareDishName(const QString &name)
{
    static const QRegularExpression twoGroups(QStringLiteral("([0-9]+) ([0-9]+) ₽"));
    static const QRegularExpression oneGroup(QStringLiteral("([0-9]+) ₽"));
    QString result = name;
    result.replace(twoGroups, QStringLiteral("\\1\u00A0\\2\u00A0₽"));
    result.replace(oneGroup, QStringLiteral("\\1\u00A0₽"));
    return result;
}
