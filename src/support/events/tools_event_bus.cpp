/*
 * Delivers events synchronously to subscribers of the same run-time type and ends subscriptions,
 * whether or not the bus still exists.
 */
#include "support/events/tools_event_bus.h"

EventBusSubscriberBase::EventBusSubscriberBase(std::type_index type, ToolsEventBus *bus)
    : m_type(type), m_bus(bus), m_weakBus(bus ? bus->weak_from_this() : std::weak_ptr<ToolsEventBus>()),
      m_busShared(!m_weakBus.expired())
{
}

void EventBusSubscriberBase::unsubscribe()
{
    if (m_busShared) {
        if (auto bus = m_weakBus.lock()) {
            bus->unsubscribe(this);
        }
        // A shared bus that is gone took its list along; m_bus would dangle here.
        return;
    }
    if (m_bus) {
        m_bus->unsubscribe(this);
    }
}

void ToolsEventBus::post(const Event &event)
{
    const std::type_index type(typeid(event));
    // The copy keeps the iteration and its subscribers valid when a callback subscribes or
    // unsubscribes.
    const auto subscribers = m_subscribers;
    for (const auto &subscriber : subscribers) {
        if (subscriber->eventType() == type && !subscriber->isRemoved()) {
            subscriber->deliver(event);
        }
    }
}

void ToolsEventBus::unsubscribe(const EventBusSubscriberBase *subscriber)
{
    for (qsizetype i = 0; i < m_subscribers.size(); ++i) {
        if (m_subscribers[i].get() == subscriber) {
            // Marked first: removeAt may drop the last reference to the subscriber.
            m_subscribers[i]->markRemoved();
            m_subscribers.removeAt(i);
            return;
        }
    }
}
