/*
 * Fetches the design service from the registry on each call, so no setting is cached here.
 */
#include "app/libs/extensions/upper_case_extension.h"

#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"

QString UpperCaseExtension::toUpperCaseIfDefault(const QString &text)
{
    return di::get<ServiceQuorelDesign>()->isDefaultUpperCase() ? text.toUpper() : text;
}
