#pragma once

#include <QString>

#include <optional>

// The frame a Figma link points at: the file key (the link's second path segment) and the node
// id (its "node-id" query parameter, hyphens turned into the colons the API wants).
struct FigmaLink {
    QString fileKey;
    QString nodeId;

    // Nothing when the link does not parse, has fewer than two path segments or no node id.
    static std::optional<FigmaLink> extract(const QString &link);
};
