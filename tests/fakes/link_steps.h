#pragma once

#include "core/services/service_rabbit.h"
#include "core/services/service_terminals.h"
#include "clock_driver.h"
#include "link_world.h"
#include "test_support.h"

// Steps of the link tests, on a LinkWorld with the broker.

// The screen as the home screen brings it up: connect, then subscribe.
inline bool bringUp(TestEnvironment &env, LinkWorld &world)
{
    auto terminals = world.serviceTerminals();
    const auto connected = driveTask(env.clock(), terminals->sendConnect(SendConnectOptions{}));
    if (!connected.isSuccess()) {
        qWarning("connect failed: %s", qPrintable(connected.error().toString()));
        return false;
    }
    const auto subscribed = driveTask(env.clock(), terminals->sendSubscribe(SendSubscribeOptions{}));
    return subscribed.isSuccess() && world.rabbit()->isConnected();
}

// The plugin publishes the next context; the screen shows it.
inline bool showsNext(TestEnvironment &env, LinkWorld &world, const QString &orderNumber)
{
    using namespace std::chrono_literals;
    world.publish(world.context(orderNumber, env.clock().now().toUTC().toString(Qt::ISODateWithMs)).body());
    return driveUntil(env.clock(), [&] { return world.shownOrderNumber() == orderNumber; }, 30s, 10ms);
}
