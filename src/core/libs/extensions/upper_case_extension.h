#pragma once

#include <QString>

namespace UpperCaseExtension {
// `text` in capitals (full Unicode upper-casing: "ß" becomes "SS") while the active design asks
// for capitals ("caps"), else unchanged. Reads the design at every call.
QString toUpperCaseIfDefault(const QString &text);
} // namespace UpperCaseExtension
