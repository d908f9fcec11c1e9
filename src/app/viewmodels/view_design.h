#pragma once

#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"

#include <QColor>

// What the view models draw with: the design in force, and short names for the three preset
// objects that ServiceQuorelDesign::configSwitch hands to its lambdas.
namespace view_design {

inline const ServiceQuorelDesign &design()
{
    return *di::get<ServiceQuorelDesign>();
}

// The colour of the design key `name`.
inline QColor key(const char *name)
{
    return design().color(QString::fromLatin1(name));
}

// The colour named by key in the active preset: basic, classic, or modern by theme.
inline QColor byPreset(const char *basic, const char *classic, const char *modernLight, const char *modernDark)
{
    const ServiceQuorelDesign &d = design();
    if (d.activePreset() == DesignPreset::modern) {
        return d.color(QString::fromLatin1(d.isDark() ? modernDark : modernLight));
    }
    return d.colorSwitch(QString::fromLatin1(basic), QString::fromLatin1(classic), QString());
}

using B = const DesignConfigBasic &;
using C = const DesignConfigClassic &;
using M = const DesignConfigModern &;

} // namespace view_design
