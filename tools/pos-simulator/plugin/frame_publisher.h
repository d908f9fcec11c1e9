#pragma once

#include "broker/broker_channel.h"
#include "plugin/plugin_state.h"
#include "scenario/scenario.h"

#include <memory>

// What became of one frame.
struct PublishReport {
    // Messages the broker confirmed into a screen's queue.
    int delivered = 0;
    // Messages dropped because the screen's queue does not exist (the screen is away).
    int unroutable = 0;
    int failed = 0;
};

// Plays one frame as the POS plugin: the frame's context becomes the plugin's current context
// (the one a subscribe answers with), its configuration is merged into the terminal
// configuration, and both are published to the queue of every screen whose subscription is
// current. A screen that is away misses the message and catches up when it subscribes again.
class FramePublisher {
public:
    FramePublisher(std::shared_ptr<PluginState> state, std::shared_ptr<BrokerChannel> broker);

    PublishReport publish(const ScenarioFrame &frame, const QString &label);

    int publishedCount() const { return m_published; }

private:
    void send(const QString &queue, const QByteArray &body, const QString &what, const QString &label,
              PublishReport &report);

    std::shared_ptr<PluginState> m_state;
    std::shared_ptr<BrokerChannel> m_broker;
    int m_published = 0;
};
