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

// The colour of the design key `name` (one every preset has).
inline QColor key(ColorKey name)
{
    return design().color(name);
}

// The colour named by key in the active preset: basic, classic, or modern by theme.
inline QColor byPreset(BasicColorKey basic, ClassicColorKey classic, ModernColorKey modernLight, ModernColorKey modernDark)
{
    const ServiceQuorelDesign &d = design();
    return d.colorSwitch(basic, classic, d.isDark() ? modernDark : modernLight);
}

using B = const DesignConfigBasic &;
using C = const DesignConfigClassic &;
using M = const DesignConfigModern &;

} // namespace view_design
