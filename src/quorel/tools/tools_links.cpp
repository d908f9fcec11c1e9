/*
 * Joins a relative link to a base by first settling which side supplies the slash.
 */
#include "quorel/tools/tools_links.h"

QString ToolsLinks::useGlobalLinkIfNeed(const QString &link, const QString &base)
{
    QString result = link;
    if (!result.isEmpty() && !result.toLower().startsWith(QLatin1String("http"))) {
        const bool baseSlash = base.endsWith(QLatin1Char('/'));
        const bool linkSlash = result.startsWith(QLatin1Char('/'));
        if (baseSlash && linkSlash) {
            result.remove(0, 1);
        } else if (!baseSlash && !linkSlash && !base.isEmpty()) {
            // An empty base adds no slash, so the link stays relative.
            result.prepend(QLatin1Char('/'));
        }
        result.prepend(base);
    }
    result.replace(QStringLiteral("///"), QStringLiteral("//"));
    return result;
}
