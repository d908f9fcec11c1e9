/*
 * Names the presets, themes and window sizes that the previews combine, and writes one preset and
 * theme into a by-value copy of a configuration document, so the caller's own stays as it was.
 */
#include "previews/preview_looks.h"

namespace PreviewLooks {

QStringList presets()
{
    return {QStringLiteral("basic"), QStringLiteral("classic"), QStringLiteral("modern")};
}

QStringList themes()
{
    return {QStringLiteral("light"), QStringLiteral("dark")};
}

QList<QSize> sizes()
{
    return {QSize(1024, 768), QSize(1920, 1080)};
}

Json withLook(Json document, const QString &preset, const QString &theme)
{
    JsonRead::requireObject(document);
    // Indexing adds a missing key as null, so an absent section and an explicit null both become
    // an empty object.
    Json &general = document["general_config"];
    if (general.is_null()) {
        general = Json::object();
    }
    if (!general.is_object()) {
        throw JsonDecodeError("general_config", "expected object, got " + JsonText::typeName(general));
    }
    Json &design = general["config"];
    if (design.is_null()) {
        design = Json::object();
    }
    if (!design.is_object()) {
        throw JsonDecodeError("general_config.config", "expected object, got " + JsonText::typeName(design));
    }
    design["preset"] = preset.toStdString();
    // From {} with "basic" and no theme comes {"general_config":{"config":{"preset":"basic"}}}.
    if (theme.isEmpty()) {
        design.erase("color_theme");
    } else {
        design["color_theme"] = theme.toStdString();
    }
    return document;
}

} // namespace PreviewLooks
