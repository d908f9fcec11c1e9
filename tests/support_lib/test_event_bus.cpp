/*
 * Pins down the contract of ToolsEventBus: who a post reaches, in what order, and what happens
 * when subscribers come, go or throw while it runs. Delivery is synchronous, so the tests
 * subscribe lambdas that write into locals, post, and compare the locals straight after. A
 * subscription ends either through unsubscribe() on what subscribe() returned, or through an
 * EventSubscription handle that does it when destroyed.
 */
#include "quorel/models/quorel_events.h"
#include "core/models/events.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/figma_events.h"
#include "test_main.h"

#include <QtTest>

class TestEventBus : public QObject {
    Q_OBJECT

private slots:
    void deliversOnlyToSubscribersOfTheExactType()
    {
        ToolsEventBus bus;
        int design = 0;
        int context = 0;
        auto a = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) { ++design; });
        auto b = bus.subscribe<EventAppContextChanged>([&](const EventAppContextChanged &) { ++context; });
        bus.post(EventAppContextChanged{});
        QCOMPARE(design, 0);
        QCOMPARE(context, 1);
    }

    void deliversInSubscriptionOrderWithTheEventsData()
    {
        ToolsEventBus bus;
        QStringList seen;
        auto a = bus.subscribe<EventDishImageLoaded>([&](const EventDishImageLoaded &e) { seen << "a:" + e.url; });
        auto b = bus.subscribe<EventDishImageLoaded>([&](const EventDishImageLoaded &e) { seen << "b:" + e.url; });
        // The event's url reaches both callbacks unchanged, and a comes first because it
        // subscribed first.
        bus.post(EventDishImageLoaded(QStringLiteral("http://img/1.png")));
        QCOMPARE(seen, (QStringList{"a:http://img/1.png", "b:http://img/1.png"}));
    }

    void subscriberThatUnsubscribesItselfIsNotCalledNextTime()
    {
        ToolsEventBus bus;
        int calls = 0;
        // Declared ahead of the subscribe call because the callback reads it; it is assigned
        // before the first post runs.
        std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> self;
        self = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) {
            ++calls;
            self->unsubscribe();
        });
        bus.post(EventDesignUpdate{});
        bus.post(EventDesignUpdate{});
        QCOMPARE(calls, 1);
        QCOMPARE(bus.subscriberCount(), 0);
    }

    void subscriberAddedDuringAPostCountsFromTheNextPost()
    {
        ToolsEventBus bus;
        int late = 0;
        std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> added;
        auto first = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) {
            // Without this check the second post would add another subscriber.
            if (!added) {
                added = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) { ++late; });
            }
        });
        bus.post(EventDesignUpdate{});
        // The new subscriber exists by now, but the post that was under way did not reach it.
        QCOMPARE(late, 0);
        bus.post(EventDesignUpdate{});
        QCOMPARE(late, 1);
    }

    // A subscriber removed during a post is not called by it: its owner may be gone by then
    // (here the first callback destroys the owner, whose callback writes into it).
    void removedDuringAPostIsNotCalledByIt()
    {
        ToolsEventBus bus;
        struct Owner {
            int calls = 0;
            EventSubscription subscription;
        };
        auto owner = std::make_unique<Owner>();
        int ownersCalls = 0;
        auto closer = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) {
            if (owner) {
                // The count lives in the owner, so it has to be read before reset() destroys it.
                ownersCalls = owner->calls;
                owner.reset();
            }
        });
        Owner *raw = owner.get();
        // The callback holds a raw pointer, so a call after the owner is gone would write into
        // freed memory. closer subscribed earlier and therefore runs first, which makes the bus
        // responsible for skipping this one.
        owner->subscription = EventSubscription(bus.subscribe<EventDesignUpdate>([raw](const EventDesignUpdate &) { ++raw->calls; }));
        bus.post(EventDesignUpdate{});
        QVERIFY(!owner);
        QCOMPARE(ownersCalls, 0);
        // Only closer is left: destroying the owner also destroyed its subscription handle.
        QCOMPARE(bus.subscriberCount(), 1);
        closer->unsubscribe();

        int second = 0;
        std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> b;
        // a runs before b, so b is removed while the first post is still on its way to it. The
        // second post calls unsubscribe() on b again, which must be harmless.
        auto a = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) { b->unsubscribe(); });
        b = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) { ++second; });
        bus.post(EventDesignUpdate{});
        bus.post(EventDesignUpdate{});
        QCOMPARE(second, 0);
    }

    void exceptionReachesThePosterAndStopsThatPost()
    {
        ToolsEventBus bus;
        int after = 0;
        auto a = bus.subscribe<EventFigmaUpdate>([](const EventFigmaUpdate &) { throw std::runtime_error("boom"); });
        auto b = bus.subscribe<EventFigmaUpdate>([&](const EventFigmaUpdate &) { ++after; });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, bus.post(EventFigmaUpdate{}));
        // b comes after the throwing subscriber in subscription order, so this post never gets to
        // it.
        QCOMPARE(after, 0);
    }

    void postInsideAHandlerNests()
    {
        ToolsEventBus bus;
        QStringList order;
        auto a = bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) {
            order << "design-start";
            bus.post(EventAppContextChanged{});
            order << "design-end";
        });
        auto b = bus.subscribe<EventAppContextChanged>([&](const EventAppContextChanged &) { order << "context"; });
        bus.post(EventDesignUpdate{});
        // The inner post finishes before the outer handler goes on; a queued delivery would put
        // "context" last.
        QCOMPARE(order, (QStringList{"design-start", "context", "design-end"}));
    }

    void subscriptionThatOutlivesItsBusEndsQuietly()
    {
        EventSubscription subscription;
        {
            auto bus = std::make_shared<ToolsEventBus>();
            subscription = EventSubscription(bus->subscribe<EventDesignUpdate>([](const EventDesignUpdate &) {}));
        }
        // The bus was destroyed at the end of the block, so the handle must cope without it. The
        // test passes if this neither throws nor crashes.
        subscription.reset();
    }

    void subscriptionHandleUnsubscribesWhenItsOwnerGoes()
    {
        ToolsEventBus bus;
        int calls = 0;
        {
            EventSubscription subscription(bus.subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) { ++calls; }));
            bus.post(EventDesignUpdate{});
        }
        bus.post(EventDesignUpdate{});
        QCOMPARE(calls, 1);
        QCOMPARE(bus.subscriberCount(), 0);
    }
};

GS_TEST_GUILESS_MAIN(TestEventBus)
#include "test_event_bus.moc"
