#include "core/libs/extensions/upper_case_extension.h"

#include "quorel/services/service_quorel_design.h"
#include "support/di/current.h"

QString UpperCaseExtension::toUpperCaseIfDefault(const QString &text)
{
    // Before the design service exists, the built-in design answers.
    static const auto builtIn = std::make_shared<ServiceQuorelDesign>();
    const auto design = Current<ServiceQuorelDesign>::get();
    return (design ? design : builtIn)->isDefaultUpperCase() ? text.toUpper() : text;
}
