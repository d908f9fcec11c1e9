#pragma once

#include "http_exchange.h"
#include "recording_broker_channel.h"
#include "scenario/restaurant.h"
#include "simulator/pos_simulator.h"
#include "test_support.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <memory>

// A started simulator for one test: the shipped scenarios (not playing until told), a test
// password and PIN, and a recording broker channel unless a test gives another one. Build it
// after the TestEnvironment.
class SimulatorTestWorld {
public:
    static inline const QString kPassword = QStringLiteral("Test only: pass/+#42");
    static inline const QString kPin = QStringLiteral("4711");

    static SimulatorSettings defaultSettings();

    explicit SimulatorTestWorld(SimulatorSettings settings = defaultSettings(),
                                std::shared_ptr<BrokerChannel> broker = nullptr);

    QUrl url(const QString &pathAndQuery) const;
    // A token from the token endpoint (fails the test when there is none).
    QString token();
    HttpHeaders bearer(const QString &token) const { return {{"Authorization", "Bearer " + token.toUtf8()}}; }

    // The recording channel, when the world made one.
    std::shared_ptr<RecordingBrokerChannel> broker;
    std::unique_ptr<PosSimulator> simulator;
};

// The restaurant of tests/data/simulator/restaurant.json.
inline Restaurant fixtureRestaurant()
{
    return Restaurant::load(testDataPath(QStringLiteral("simulator/restaurant.json")));
}
