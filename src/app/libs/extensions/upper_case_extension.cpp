#include "app/libs/extensions/upper_case_extension.h"

#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"

QString UpperCaseExtension::toUpperCaseIfDefault(const QString &text)
{
    // Before the design service exists the built-in design is in force, and it asks for capitals.
    const bool upperCase = !di::isRegistered<ServiceQuorelDesign>() || di::get<ServiceQuorelDesign>()->isDefaultUpperCase();
    return upperCase ? text.toUpper() : text;
}
