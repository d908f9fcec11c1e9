// Samples for check_registry_lookups.py: each line marked "expect: lookup" is a lookup the check
// must report; every other line must pass.
#include "service_sample.h"

ServiceSample::ServiceSample(std::shared_ptr<ToolsEventBus> bus) : m_bus(std::move(bus)) {}

void ServiceSample::lookUp()
{
    di::get<ToolsEventBus>()->post(EventSample()); // expect: lookup
    auto config = support_di::get<Config>(); // expect: lookup
    auto scale = di::registry().get<ServiceDisplayScale>(); // expect: lookup
    auto store = ServiceRegistry::instance().get<ToolsStorage>(); // expect: lookup
    auto made = di::get<WidgetAlert, QString, int>(title, 3); // expect: lookup
    auto spaced = di :: get < Config >(); // expect: lookup
}

void ServiceSample::passes()
{
    // di::get<Config>() in a comment
    /* di::get<Config>() in a block comment */
    const QString text = QStringLiteral("di::get<Config>()");
    const bool flag = value.get<bool>();
    const auto number = std::get<int>(variant);
    const auto parsed = node->get<double>();
    if (di::isRegistered<Config>()) {
        m_bus->post(EventSample());
    }
    budget_di::getter<Config>();
}
