#pragma once

#include "support/json/json.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The looks that previews cover: every design preset in every colour theme, at the two design
// sizes of the screen.
namespace PreviewLooks {

QStringList presets();
QStringList themes();
QList<QSize> sizes();

// A build configuration document with its design preset and colour theme replaced; an empty
// theme removes the configured one, so that the configuration's default is in force. Throws
// JsonDecodeError when the document is no object, or its design section is none.
Json withLook(Json document, const QString &preset, const QString &theme);

} // namespace PreviewLooks
