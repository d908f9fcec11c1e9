// Latency of the terminal link: from the moment the plugin publishes a display context to the
// broker until ServiceAppContext has stored it (EventAppContextChanged), per message, through
// the real consumer (rabbitmq-c worker thread, queued hand-over, decoding, filters, ordering,
// health counting, logging).
//
// Runs a burst (every message published at once) and then paced runs at rising rates, and
// prints for each the median and 99th percentile latency and the rate the screen drained. The
// screen "keeps up" with a rate when the 99th percentile stays within one frame (16.7 ms).
//
// Needs a running RabbitMQ on loopback (guest/guest, vhost "/"): bench/run-link-latency starts
// a private node, runs this program and stops the node again.
// Usage: bench_link_latency PORT [burst-size]; BENCH_LOG_TO_FILE=1 logs to the program's log
// file output.

#include "core/models/events.h"
#include "core/services/amqp/amqp_client.h"
#include "core/services/amqp_service.h"
#include "core/services/service_app_context.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/app/process_time_zone.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/json/json.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger.h"
#include "program_wiring.h"
#include "ui_stall_watchdog.h"

#include <amqp.h>
#include <amqp_tcp_socket.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

const QString kPluginTerminal = QStringLiteral("pos-bench");

// Formats each line as the program's outputs do, and keeps nothing.
class DiscardOutput : public LogOutput {
public:
    void output(const OutputEvent &event) override { m_bytes += event.joined().size(); }

private:
    qint64 m_bytes = 0;
};

// One blocking publisher connection, used from its own thread.
class Publisher {
public:
    explicit Publisher(int port)
    {
        m_connection = amqp_new_connection();
        amqp_socket_t *socket = amqp_tcp_socket_new(m_connection);
        if (amqp_socket_open(socket, "127.0.0.1", port) != AMQP_STATUS_OK) {
            std::fprintf(stderr, "cannot reach the broker on port %d\n", port);
            std::exit(2);
        }
        if (amqp_login(m_connection, "/", 0, 131072, 0, AMQP_SASL_METHOD_PLAIN, "guest", "guest").reply_type != AMQP_RESPONSE_NORMAL) {
            std::fprintf(stderr, "broker login failed\n");
            std::exit(2);
        }
        amqp_channel_open(m_connection, 1);
        amqp_get_rpc_reply(m_connection);
    }
    ~Publisher()
    {
        amqp_channel_close(m_connection, 1, AMQP_REPLY_SUCCESS);
        amqp_connection_close(m_connection, AMQP_REPLY_SUCCESS);
        amqp_destroy_connection(m_connection);
    }

    void declare(const QByteArray &queue)
    {
        amqp_queue_declare(m_connection, 1, amqp_bytes_t{size_t(queue.size()), const_cast<char *>(queue.constData())}, 0, 1, 0, 1,
                           amqp_empty_table);
        amqp_get_rpc_reply(m_connection);
    }

    void publish(const QByteArray &queue, const QByteArray &body)
    {
        amqp_basic_publish(m_connection, 1, amqp_empty_bytes, amqp_bytes_t{size_t(queue.size()), const_cast<char *>(queue.constData())}, 0,
                           0, nullptr, amqp_bytes_t{size_t(body.size()), const_cast<char *>(body.constData())});
    }

private:
    amqp_connection_state_t m_connection;
};

// A consumer with nothing behind it: a blocking rabbitmq-c connection that notes when each
// message arrives, on a queue of its own. Publish -> this consumer is the broker's and the
// machine's share of the latency (the publisher's and the broker's wake-ups, the broker's work,
// the consumer thread's wake-up), which the screen cannot go below: what the screen adds is its
// hand-over to the application thread, decoding and storing. A message's body starts with its
// number.
class BareConsumer {
public:
    explicit BareConsumer(int port)
    {
        m_connection = amqp_new_connection();
        amqp_socket_t *socket = amqp_tcp_socket_new(m_connection);
        if (amqp_socket_open(socket, "127.0.0.1", port) != AMQP_STATUS_OK
            || amqp_login(m_connection, "/", 0, 131072, 0, AMQP_SASL_METHOD_PLAIN, "guest", "guest").reply_type != AMQP_RESPONSE_NORMAL) {
            std::fprintf(stderr, "the bare consumer cannot reach the broker on port %d\n", port);
            std::exit(2);
        }
        amqp_channel_open(m_connection, 1);
        amqp_get_rpc_reply(m_connection);
        amqp_queue_declare_ok_t *declared = amqp_queue_declare(m_connection, 1, amqp_empty_bytes, 0, 0, 1, 1, amqp_empty_table);
        if (!declared) {
            std::fprintf(stderr, "the bare consumer's queue was not declared\n");
            std::exit(2);
        }
        m_queue = QByteArray(static_cast<const char *>(declared->queue.bytes), int(declared->queue.len));
        amqp_basic_consume(m_connection, 1, declared->queue, amqp_empty_bytes, 0, /*no_ack*/ 1, 0, amqp_empty_table);
        amqp_get_rpc_reply(m_connection);
    }
    ~BareConsumer()
    {
        amqp_channel_close(m_connection, 1, AMQP_REPLY_SUCCESS);
        amqp_connection_close(m_connection, AMQP_REPLY_SUCCESS);
        amqp_destroy_connection(m_connection);
    }

    QByteArray queue() const { return m_queue; }

    // Takes messages until `count` have come or none came for five seconds, noting each one's
    // arrival by its number (1 to count).
    void receive(int count, std::vector<qint64> &arrivedAt)
    {
        timeval patience{5, 0};
        for (int received = 0; received < count;) {
            amqp_maybe_release_buffers(m_connection);
            amqp_envelope_t envelope;
            const amqp_rpc_reply_t reply = amqp_consume_message(m_connection, &envelope, &patience, 0);
            const qint64 now = SteadyClock::now().time_since_epoch().count();
            if (reply.reply_type != AMQP_RESPONSE_NORMAL) {
                return;
            }
            const int number = QByteArray(static_cast<const char *>(envelope.message.body.bytes),
                                          int(std::min<size_t>(envelope.message.body.len, 12)))
                                   .trimmed()
                                   .toInt();
            if (number >= 1 && number <= count) {
                arrivedAt[size_t(number)] = now;
                ++received;
            }
            amqp_destroy_envelope(&envelope);
        }
    }

private:
    amqp_connection_state_t m_connection;
    QByteArray m_queue;
};

// The display context of a realistic order (the shipped test fixture), numbered.
class Contexts {
public:
    explicit Contexts(QString screenTerminalId) : m_screen(std::move(screenTerminalId))
    {
        QFile file(QStringLiteral(GUEST_SCREEN_TEST_DATA "/models/app_context_full.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing tests/data/models/app_context_full.json\n");
            std::exit(2);
        }
        m_context = JsonText::parse(file.readAll());
        m_context["terminalId"] = JsonText::fromQString(kPluginTerminal);
    }

    QByteArray message(int number) const
    {
        Json context = m_context;
        context["order"]["number"] = std::to_string(number);
        Json data = Json::object();
        data["id"] = "task-" + std::to_string(number);
        data["terminal_id"] = JsonText::fromQString(m_screen);
        data["component_key"] = "guest-screen-app";
        data["relative_expiration"] = 60;
        data["method"] = "gs_update_context";
        data["payload"] = context;
        data["created_at"] = JsonText::fromQString(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        return JsonText::dumpUtf8(Json{{"method", "create_task"}, {"data", data}});
    }

private:
    QString m_screen;
    Json m_context;
};

struct Run {
    QString name;
    int count = 0;
    double rate = 0; // messages per second; 0: all at once
};

struct Result {
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
    double drainedPerSecond = 0;
    int received = 0;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Publishes `bodies` in order to `queue` on a connection of its own, `rate` a second (all at
// once for 0), noting when each was handed to the socket.
void publishPaced(int port, const QByteArray &queue, const QList<QByteArray> &bodies, double rate, std::atomic<qint64> *publishedAt)
{
    Publisher publisher(port);
    const auto start = SteadyClock::now();
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        if (rate > 0) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(qint64(double(i) * 1e9 / rate)));
        }
        publishedAt[i] = SteadyClock::now().time_since_epoch().count();
        publisher.publish(queue, bodies[i]);
    }
}

QCoro::Task<> startListening(int port)
{
    RabbitMQConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = QString::number(port);
    config.user = QStringLiteral("guest");
    config.password = QStringLiteral("guest");
    config.vhost = QStringLiteral("/");
    auto rabbit = di::get<ServiceRabbit>();
    co_await rabbit->startListen(config);
}

// Runs the application thread's event loop until `done` holds (checked every 5 ms) or `limit`
// has passed. The thread sleeps while it has nothing to do, as it does in the program: a loop
// that spun instead would take one of the machine's two cores from the broker and the worker.
void runEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    if (done()) {
        return;
    }
    QEventLoop loop;
    QTimer check;
    const auto deadline = SteadyClock::now() + limit;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || SteadyClock::now() >= deadline) {
            loop.quit();
        }
    });
    check.start(5);
    loop.exec();
}

double millisSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The link bring-up as the client makes it: connect with the channel open, the passive queue
// declare and the consumer start, each timed from the call to its result on this thread.
QCoro::Task<> measureBringUpRound(int port, int round, Publisher &setup)
{
    AmqpConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.user = QStringLiteral("guest");
    settings.password = QStringLiteral("guest");
    settings.connectionName = QStringLiteral("bench-bring-up");
    // The queue is auto-delete, like the screen's own: it goes with the round's consumer.
    const QString queue = QStringLiteral("bench-bring-up-%1").arg(round);
    setup.declare(queue.toUtf8());
    AmqpClient client(settings);
    auto start = SteadyClock::now();
    auto channel = co_await client.channel();
    const double connected = millisSince(start);
    start = SteadyClock::now();
    co_await channel->declareQueuePassive(queue);
    const double declared = millisSince(start);
    start = SteadyClock::now();
    auto consumer = co_await channel->consume(queue, queue);
    const double consumed = millisSince(start);
    std::printf("%-6d %12.2f %12.2f %12.2f\n", round, connected, declared, consumed);
    co_await client.close();
}

void measureBringUp(int port, Publisher &setup)
{
    std::printf("link bring-up, call -> result on the application thread\n");
    std::printf("%-6s %12s %12s %12s\n", "round", "connect ms", "declare ms", "consume ms");
    for (int round = 1; round <= 5; ++round) {
        try {
            QCoro::waitFor(measureBringUpRound(port, round, setup));
        } catch (const AmqpError &error) {
            std::printf("round %d failed: %s\n", round, qPrintable(error.message()));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessTimeZone::readOnce();
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_link_latency PORT [burst-size]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int burst = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;
    QTemporaryDir dataDir;
    qputenv("GUEST_SCREEN_DATA_DIR", dataDir.path().toUtf8());
    qputenv("GUEST_SCREEN_KEYCHAIN", "off");

    auto &registry = ServiceRegistry::instance();
    // By default the log goes nowhere, as in the program while its log file is off (the
    // debug screen's switch); with BENCH_LOG_TO_FILE=1 it goes to the program's file output.
    const bool toFile = qEnvironmentVariableIntValue("BENCH_LOG_TO_FILE") == 1;
    registry.registerLazySingleton<Logger>([toFile, dir = dataDir.path()] {
        std::shared_ptr<LogOutput> output = toFile ? std::shared_ptr<LogOutput>(std::make_shared<LimitedFileOutput>(dir))
                                                   : std::shared_ptr<LogOutput>(std::make_shared<DiscardOutput>());
        return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, std::vector<std::shared_ptr<LogOutput>>{output});
    });
    registry.registerSingleton<Config>(std::make_shared<ConfigProduct>());
    // The program's wiring, with no window: an alert or an error report is only logged. The
    // listener and the login are not called here (the bench starts the listener itself).
    registerProgramWiring();
    auto bus = di::get<ToolsEventBus>();

    di::get<ServiceTerminals>()->init();
    const QByteArray payload = QStringLiteral(R"({"seconds_left":1,"payload":{"connection":{"terminal_id":"%1","component_name":"plugin"},)"
                                              R"("terminal_info":{"terminal":{"id":"%1","name":"t"},"terminal_group":{"id":"g","name":"g"},)"
                                              R"("restaurant":{"name":"r","company_name":"c","address":"a"}}}})")
                                   .arg(kPluginTerminal)
                                   .toUtf8();
    di::get<ServicePayloads>()->setData(RootPayload::fromJson(JsonText::parse(payload)));
    const QByteArray queue = di::get<ServiceRabbit>()->queueName().toUtf8();

    UiStallWatchdog watchdog;
    Publisher setup(port);
    setup.declare(queue);
    watchdog.stage("bring-up (5 rounds)");
    measureBringUp(port, setup);
    watchdog.stage("link start");
    QCoro::waitFor(startListening(port));
    if (!di::get<ServiceRabbit>()->isConnected()) {
        std::fprintf(stderr, "the link did not start\n");
        return 1;
    }

    const Contexts contexts(di::get<ServiceTerminals>()->terminalId());
    const QList<Run> runs{{QStringLiteral("burst"), burst, 0},    {QStringLiteral("100/s"), 300, 100},
                          {QStringLiteral("250/s"), 500, 250},    {QStringLiteral("500/s"), 1000, 500},
                          {QStringLiteral("1000/s"), 1500, 1000}, {QStringLiteral("2000/s"), 2000, 2000},
                          {QStringLiteral("4000/s"), 4000, 4000}, {QStringLiteral("8000/s"), 8000, 8000}};
    int total = 0;
    for (const Run &run : runs) {
        total += run.count;
    }
    std::vector<std::atomic<qint64>> publishedAt(size_t(total) + 1);
    std::vector<qint64> storedAt(size_t(total) + 1, 0);
    std::atomic<int> stored{0};
    auto appContext = di::get<ServiceAppContext>();
    auto subscriber = bus->subscribe<EventAppContextChanged>([&](const EventAppContextChanged &) {
        const auto now = SteadyClock::now().time_since_epoch().count();
        const auto &context = appContext->appContext();
        if (!context || !context->order || !context->order->number) {
            return;
        }
        const int number = context->order->number->toInt();
        if (number > 0 && number <= total) {
            storedAt[size_t(number)] = now;
            ++stored;
        }
    });
    EventSubscription keep(subscriber);


    std::printf("terminal link latency, publish -> ServiceAppContext.setContext (context of %lld bytes)\n",
                static_cast<long long>(contexts.message(1).size()));
    std::printf("%-8s %8s %10s %10s %10s %14s\n", "run", "messages", "median ms", "p99 ms", "max ms", "drained msg/s");
    int next = 1;
    double keptUpRate = 0;
    for (const Run &run : runs) {
        const int first = next;
        const int last = std::min(total, first + run.count - 1);
        next = last + 1;
        const int storedBefore = stored.load();
        // Bodies are made before timing starts: the plugin's own cost is not the screen's.
        watchdog.stage("(bench) bodies for " + run.name.toStdString());
        QList<QByteArray> bodies;
        for (int number = first; number <= last; ++number) {
            bodies.append(contexts.message(number));
        }
        watchdog.stage(run.name.toStdString());
        QThread *thread = QThread::create([&, first, rate = run.rate] {
            publishPaced(port, queue, bodies, rate, &publishedAt[size_t(first)]);
        });
        thread->start();
        runEventsUntil([&] { return stored.load() - storedBefore >= last - first + 1 && thread->isFinished(); }, std::chrono::seconds(120));
        thread->wait();
        delete thread;

        std::vector<double> latencies;
        qint64 firstPublished = std::numeric_limits<qint64>::max();
        qint64 lastStored = 0;
        for (int number = first; number <= last; ++number) {
            if (storedAt[size_t(number)] == 0) {
                continue;
            }
            latencies.push_back(double(storedAt[size_t(number)] - publishedAt[size_t(number)]) / 1e6);
            firstPublished = std::min<qint64>(firstPublished, publishedAt[size_t(number)]);
            lastStored = std::max(lastStored, storedAt[size_t(number)]);
        }
        Result result;
        result.received = int(latencies.size());
        result.medianMs = percentile(latencies, 0.5);
        result.p99Ms = percentile(latencies, 0.99);
        result.maxMs = percentile(latencies, 1.0);
        result.drainedPerSecond = lastStored > firstPublished ? double(result.received) * 1e9 / double(lastStored - firstPublished) : 0;
        std::printf("%-8s %4d/%-4d %10.2f %10.2f %10.2f %14.0f\n", qPrintable(run.name), result.received, last - first + 1, result.medianMs,
                    result.p99Ms, result.maxMs, result.drainedPerSecond);
        if (run.rate > 0 && result.received == last - first + 1 && result.p99Ms <= 16.7) {
            keptUpRate = std::max(keptUpRate, run.rate);
        }
    }
    std::printf("highest paced rate kept within one frame (p99 <= 16.7 ms): %.0f messages/s\n", keptUpRate);

    // The same paced runs to a consumer with nothing behind it, on the same broker, with bodies
    // of the same size; the screen's link stays up and idle meanwhile.
    watchdog.stage("(bench) bare consumer");
    const qsizetype bodySize = contexts.message(1).size();
    std::printf("the broker's share: publish -> a bare rabbitmq-c consumer (no screen behind it, same bodies' size)\n");
    std::printf("run           messages  median ms     p99 ms     max ms\n");
    for (const Run &run : runs) {
        if (run.rate <= 0 || run.rate > 4000) {
            continue;
        }
        BareConsumer consumer(port);
        QList<QByteArray> bodies;
        for (int number = 1; number <= run.count; ++number) {
            bodies.append(QByteArray::number(number).leftJustified(bodySize, ' '));
        }
        std::vector<std::atomic<qint64>> sentAt(size_t(run.count) + 1);
        std::vector<qint64> arrivedAt(size_t(run.count) + 1, 0);
        std::atomic<bool> done{false};
        std::thread receiving([&] {
            consumer.receive(run.count, arrivedAt);
            done = true;
        });
        std::thread publishing([&] { publishPaced(port, consumer.queue(), bodies, run.rate, &sentAt[1]); });
        runEventsUntil([&] { return done.load(); }, std::chrono::seconds(120));
        publishing.join();
        receiving.join();
        std::vector<double> latencies;
        for (int number = 1; number <= run.count; ++number) {
            if (arrivedAt[size_t(number)] != 0) {
                latencies.push_back(double(arrivedAt[size_t(number)] - sentAt[size_t(number)]) / 1e6);
            }
        }
        std::printf("bare %-8s %4d/%-4d %10.2f %10.2f %10.2f\n", qPrintable(run.name), int(latencies.size()), run.count,
                    percentile(latencies, 0.5), percentile(latencies, 0.99), percentile(latencies, 1.0));
    }

    // Undecodable messages: each is logged, counted and reported with its stack.
    watchdog.stage("3 undecodable messages");
    const int errorsBefore = di::get<ServiceConnectionHealth>()->rabbitDecodeErrors();
    for (const QByteArray &bad : {QByteArray("{not json"), QByteArray(R"({"method":"create_task","data":{"payload":7}})"), QByteArray("[]")}) {
        setup.publish(queue, bad);
    }
    auto health = di::get<ServiceConnectionHealth>();
    runEventsUntil([&] { return health->rabbitDecodeErrors() >= errorsBefore + 3; }, std::chrono::seconds(10));
    // The error reports are made after the message is dropped.
    runEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    watchdog.stop();
    watchdog.print();
    std::printf("ignored %d, decode errors %d\n", int(di::get<ServiceConnectionHealth>()->ignoredByReason().size()),
                di::get<ServiceConnectionHealth>()->rabbitDecodeErrors());

    QCoro::waitFor(di::get<ServiceRabbit>()->onDispose());
    return 0;
}
