#include "support/events/tools_event_bus.h"

void EventBusSubscriberBase::unsubscribe()
{
    if (m_bus) {
        m_bus->unsubscribe(this);
    }
}

void ToolsEventBus::post(const Event &event)
{
    const std::type_index type(typeid(event));
    const auto subscribers = m_subscribers;
    for (const auto &subscriber : subscribers) {
        if (subscriber->eventType() == type) {
            subscriber->deliver(event);
        }
    }
}

void ToolsEventBus::unsubscribe(const EventBusSubscriberBase *subscriber)
{
    for (qsizetype i = 0; i < m_subscribers.size(); ++i) {
        if (m_subscribers[i].get() == subscriber) {
            m_subscribers.removeAt(i);
            return;
        }
    }
}
