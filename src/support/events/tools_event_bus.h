#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

// Base of every event posted on the bus. Events are plain objects.
class Event {
public:
    virtual ~Event() = default;
};

class ToolsEventBus;

// One subscription: the event type it accepts, the bus it belongs to, and the callback.
class EventBusSubscriberBase : public std::enable_shared_from_this<EventBusSubscriberBase> {
public:
    EventBusSubscriberBase(std::type_index type, ToolsEventBus *bus);
    virtual ~EventBusSubscriberBase() = default;

    std::type_index eventType() const { return m_type; }
    virtual void deliver(const Event &event) = 0;

    // Removes this subscription from its bus.
    void unsubscribe();

    // Removed from its bus: a post under way skips it (its callback may capture an object that
    // is going away).
    bool isRemoved() const { return m_removed; }
    void markRemoved() { m_removed = true; }

private:
    bool m_removed = false;
    std::type_index m_type;
    // A bus owned by a shared pointer (the registry's) is reached through the weak pointer, so
    // a subscription that outlives its bus does nothing when it ends.
    ToolsEventBus *m_bus;
    std::weak_ptr<ToolsEventBus> m_weakBus;
    bool m_busShared = false;
};

template <class T>
class EventBusSubscriber final : public EventBusSubscriberBase {
public:
    EventBusSubscriber(ToolsEventBus *bus, std::function<void(const T &)> callback)
        : EventBusSubscriberBase(typeid(T), bus), m_callback(std::move(callback))
    {
    }

    void deliver(const Event &event) override { m_callback(static_cast<const T &>(event)); }

private:
    std::function<void(const T &)> m_callback;
};

// Synchronous in-process publish/subscribe keyed by the exact run-time type of the event.
class ToolsEventBus : public std::enable_shared_from_this<ToolsEventBus> {
public:
    template <class T>
    std::shared_ptr<EventBusSubscriber<T>> subscribe(std::function<void(const T &)> callback)
    {
        static_assert(std::is_base_of_v<Event, T>, "events derive from Event");
        auto subscriber = std::make_shared<EventBusSubscriber<T>>(this, std::move(callback));
        m_subscribers.append(subscriber);
        return subscriber;
    }

    // Delivers to every subscriber of exactly this event's run-time type, in subscription order,
    // on the caller's thread. A subscriber added meanwhile counts from the next post; one removed
    // meanwhile is not called any more, not even by the post under way.
    // An exception thrown by a callback reaches the poster; later subscribers are not called.
    void post(const Event &event);

    // Removes the first entry equal to `subscriber`.
    void unsubscribe(const EventBusSubscriberBase *subscriber);

    int subscriberCount() const { return int(m_subscribers.size()); }

private:
    QList<std::shared_ptr<EventBusSubscriberBase>> m_subscribers;
};

// Keeps a subscription for as long as its owner lives (views and services hold one per event).
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::shared_ptr<EventBusSubscriberBase> subscriber) : m_subscriber(std::move(subscriber)) {}
    EventSubscription(const EventSubscription &) = delete;
    EventSubscription &operator=(const EventSubscription &) = delete;
    EventSubscription(EventSubscription &&other) noexcept : m_subscriber(std::move(other.m_subscriber)) {}
    EventSubscription &operator=(EventSubscription &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_subscriber = std::move(other.m_subscriber);
        }
        return *this;
    }
    ~EventSubscription() { reset(); }

    void reset()
    {
        if (m_subscriber) {
            m_subscriber->unsubscribe();
            m_subscriber.reset();
        }
    }

private:
    std::shared_ptr<EventBusSubscriberBase> m_subscriber;
};
