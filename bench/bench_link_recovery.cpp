// Time from a dropped broker connection to the next display context on screen, over 20 drops,
// on the real clock with the program's own waits.
//
// The link is brought up as the home screen does (backend fakes on loopback, the test broker).
// Each round the broker closes every connection; from the moment that command returns, the
// plugin publishes a new context every 50 ms, and the round ends when the screen has stored the
// first context published after the drop. Prints each round, the median and the worst.
//
// Needs the test broker node: bench/run-link-recovery starts it, runs this program and stops it.
// Usage: bench_link_recovery [drops]

#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "clock_driver.h"
#include "link_world.h"
#include "test_broker.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPublishEveryMs = 50;
constexpr int kRoundLimitMs = 120000;

bool bringUp(LinkWorld &world)
{
    auto terminals = world.serviceTerminals();
    const auto connected = waitTask(terminals->sendConnect(SendConnectOptions{}));
    if (!connected.isSuccess()) {
        std::fprintf(stderr, "connect failed: %s\n", qPrintable(connected.error().toString()));
        return false;
    }
    const auto subscribed = waitTask(terminals->sendSubscribe(SendSubscribeOptions{}));
    return subscribed.isSuccess() && world.rabbit()->hasOpenConsumer();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int drops = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (TestBroker::port() <= 0) {
        std::fprintf(stderr, "the test broker is not running (bench/run-link-recovery starts it)\n");
        return 2;
    }
    qputenv("GUEST_SCREEN_KEYCHAIN", "off");
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    TestEnvironment env(false);
    LinkWorld world;
    if (!bringUp(world)) {
        std::fprintf(stderr, "the link did not come up\n");
        return 1;
    }

    std::vector<double> seconds;
    int number = 0;
    for (int round = 1; round <= drops; ++round) {
        // Settled: listening, no rebuild under way.
        if (!settleUntil([&] { return world.rabbit()->hasOpenConsumer() && world.reconnectManager()->isIdle(); }, kRoundLimitMs)) {
            std::fprintf(stderr, "round %d: the link did not settle\n", round);
            return 1;
        }
        TestBroker::closeAllConnections();
        QElapsedTimer sinceDrop;
        sinceDrop.start();
        const int firstAfterDrop = number + 1;
        QElapsedTimer sincePublish;
        bool shown = false;
        while (!shown && sinceDrop.elapsed() < kRoundLimitMs) {
            if (!sincePublish.isValid() || sincePublish.elapsed() >= kPublishEveryMs) {
                ++number;
                world.publish(world.context(QString::number(number), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)).body());
                sincePublish.start();
            }
            QTest::qWait(5);
            const QString onScreen = world.shownOrderNumber();
            shown = !onScreen.isEmpty() && onScreen.toInt() >= firstAfterDrop;
        }
        if (!shown) {
            std::fprintf(stderr, "round %d: no context on screen after %d s\n", round, kRoundLimitMs / 1000);
            return 1;
        }
        seconds.push_back(double(sinceDrop.elapsed()) / 1000.0);
        std::printf("drop %2d: next context on screen after %.2f s\n", round, seconds.back());
        std::fflush(stdout);
    }
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2 ? sorted[sorted.size() / 2] : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("drop -> next context on screen over %zu drops: median %.2f s, worst %.2f s\n", sorted.size(), median, sorted.back());
    return 0;
}
