/*
 * Splits a link into file key and node id: a path of /design/AbC/Title with node-id=1-2 gives
 * "AbC" and "1:2". Empty path segments are skipped, so doubled slashes do not shift the key.
 */
#include "support/figma/figma_link.h"

#include <QUrl>
#include <QUrlQuery>

std::optional<FigmaLink> FigmaLink::extract(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString nodeId = QUrlQuery(url).queryItemValue(QStringLiteral("node-id"), QUrl::FullyDecoded);
    if (segments.size() < 2 || nodeId.isEmpty()) {
        return std::nullopt;
    }
    return FigmaLink{segments.at(1), QString(nodeId).replace(QLatin1Char('-'), QLatin1Char(':'))};
}
