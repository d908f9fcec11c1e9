// A registration file: its lookups (the factories' arguments) are where they belong.
#include "sample_registration.h"

void registerSample(ServiceRegistry &registry)
{
    registry.registerLazySingleton<ServiceSample>([] { return std::make_shared<ServiceSample>(di::get<ToolsEventBus>()); });
    auto bus = registry.get<ToolsEventBus>();
}
