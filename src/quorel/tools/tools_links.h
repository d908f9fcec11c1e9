#pragma once

#include <QString>

namespace ToolsLinks {
// Makes a relative `link` absolute against `base`. A link that is empty or starts with "http"
// (any case) is kept. Otherwise exactly one "/" joins base and link. Finally every "///" becomes
// "//".
QString useGlobalLinkIfNeed(const QString &link, const QString &base);
} // namespace ToolsLinks

using ToolsLinks::useGlobalLinkIfNeed;
