#pragma once

#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"

// What the view models draw with: the design in force, and short names for the three preset
// objects that ServiceQuorelDesign::configSwitch hands to its lambdas.
namespace view_design {

inline const ServiceQuorelDesign &design()
{
    return *di::get<ServiceQuorelDesign>();
}

using B = const DesignConfigBasic &;
using C = const DesignConfigClassic &;
using M = const DesignConfigModern &;

} // namespace view_design
