// The POS simulator's own work: compiling the shipped scenarios, drawing each kind of picture
// (what the first request of a picture waits for), and answering a subscribe task over
// loopback HTTP. Prints medians. Usage: bench_simulator [samples]

#include "backend/token_issuer.h"
#include "images/image_generator.h"
#include "scenario/scenario_library.h"
#include "simulator/pos_simulator.h"

#include <QBuffer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// A broker that accepts everything at once: only the simulator's own work is measured.
class NullBroker : public BrokerChannel {
public:
    BrokerResult declareQueue(const QString &) override { return BrokerResult::ok(); }
    BrokerResult publish(const QString &, const QByteArray &) override { return BrokerResult::ok(); }
};

// Needs at least one sample, as an empty list has no middle element. The default 20 samples give
// index 10, the eleventh smallest, with no averaging of the two middle values.
double medianMicros(int samples, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Posts the body and blocks until the reply finishes, so one call is one full round trip. The
// nested event loop keeps network events running during the wait; finished is connected before the
// loop starts so that the quit is not missed.
QByteArray send(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &body)
{
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    // The reply belongs to the caller. It can be deleted directly because the loop has returned
    // and its finished signal is no longer being handled.
    delete reply;
    return answer;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before the application object exists, because Qt chooses its platform plugin while
    // constructing it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QGuiApplication application(argc, argv);
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QString scenarios = QStringLiteral(POS_SIMULATOR_SCENARIO_DIR);

    std::printf("compile the shipped scenarios: %.0f us\n", medianMicros(samples, [&] {
                    ScenarioLibrary::load(scenarios, QStringLiteral("http://127.0.0.1:1/images"));
                }));

    const ScenarioLibrary library = ScenarioLibrary::load(scenarios, QStringLiteral("http://127.0.0.1:1/images"));
    const Restaurant &restaurant = library.restaurant();
    const ImageGenerator generator(restaurant);
    // The keys come from the loaded restaurant, so it must have at least one slide, promotion,
    // dish and client; the logo takes an empty key.
    const std::pair<const char *, QString> pictures[] = {
        {"greeting", restaurant.slides.first().key},
        {"logo", QString()},
        {"promo", restaurant.promotions.firstKey()},
        {"dish", restaurant.menu.firstKey()},
        {"avatar", restaurant.clients.firstKey()},
    };
    for (const auto &[kind, key] : pictures) {
        qsizetype bytes = 0;
        // Drawing and PNG encoding are timed together, into a fresh memory buffer each time, so no
        // disk write is included. The printed size is that of the last sample.
        const double micros = medianMicros(samples, [&] {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            generator.draw(QString::fromLatin1(kind), key)->save(&buffer, "PNG");
            bytes = png.size();
        });
        std::printf("draw and encode a %s picture: %.0f us, %lld bytes\n", kind, micros, static_cast<long long>(bytes));
    }

    SimulatorSettings settings;
    settings.servicePassword = QStringLiteral("bench-only-password");
    PosSimulator simulator(settings, std::make_shared<NullBroker>());
    simulator.start(false);
    const AuthData token = simulator.tokens().issue();
    QNetworkAccessManager manager;
    // Built once, outside the timing. Both ids go through a single arg call, so a percent sign
    // inside the first could not be taken for the second placeholder.
    QNetworkRequest request(QUrl(simulator.baseUrl()
                                 + QStringLiteral("/api/v1/terminals/%1/components/%2/tasks?wait=true")
                                       .arg(simulator.plugin().terminalId(), simulator.plugin().componentName())));
    request.setRawHeader("Authorization", "Bearer " + token.accessToken.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray body = R"({"method":"guest_screen_subscribe","relative_expiration":60,)"
                            R"("payload":{"terminal_id":"bench-screen","device_name":"","component_key":"guest-screen-app"}})";
    // Both steps are played before the timed requests, so their cost stays out of the result.
    simulator.player().playNext();
    simulator.player().playNext();
    // Sends five times the sample count, 100 requests by default, so a slow first one that has to
    // open the connection hardly moves the median.
    std::printf("subscribe task over loopback HTTP: %.0f us\n",
                medianMicros(samples * 5, [&] { send(manager, request, body); }));
    return 0;
}
