/*
 * Chooses between the debug server and the bundled assets for a design image. The short overload
 * supplies the build configuration's values, and the long one decides from its arguments alone.
 */
#include "quorel/tools/tools_design_image.h"

#include "quorel/services/service_quorel_build_config.h"
#include "quorel/tools/tools_links.h"
#include "support/app/app_assets.h"

DesignImageSource ToolsDesignImage::resolve(const QString &path)
{
    return resolve(path, ServiceQuorelBuildConfig::debugMode(), ServiceQuorelBuildConfig::debugUrl());
}

DesignImageSource ToolsDesignImage::resolve(const QString &path, bool debugMode, const QString &debugUrl)
{
    DesignImageSource source;
    source.svg = path.toLower().endsWith(QLatin1String(".svg"));
    const QUrl server(debugUrl);
    if (debugMode && server.isValid() && !server.host().isEmpty()) {
        source.url = QUrl(useGlobalLinkIfNeed(path, QStringLiteral("https://") + server.host()));
        source.network = true;
        return source;
    }
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole path; "a/b/logo.svg" gives
    // "logo.svg".
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    source.url = QUrl(AppAssets::url(QStringLiteral("assets/images/") + name));
    return source;
}
