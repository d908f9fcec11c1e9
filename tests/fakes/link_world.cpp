/*
 * Sets up the terminal link on top of the backend world for tests: construction hands the broker's
 * credentials to the fake backend, initialises the terminal service, stores a launch payload and
 * logs in, and then starts recording context changes from the event bus. A test builds a message
 * with context(), sends it with publish() to the screen's queue and sees the outcome in
 * shownOrderNumber() or the recorded list. Services are looked up in the registry at each call, so
 * the registrations must still exist then, the destructor included.
 */
#include "link_world.h"

#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "test_broker.h"
#include "test_support.h"

LinkWorld::LinkWorld(bool withBroker, QHash<QString, QString> settings) : BackendWorld(std::move(settings))
{
    if (withBroker) {
        terminals.setBroker(FakeTerminalBackend::Broker{TestBroker::host(), QString::number(TestBroker::port()), TestBroker::user(),
                                                        TestBroker::password(), TestBroker::vhost()});
    }
    // The backend world is wired as the program is, the link services included.
    auto bus = di::get<ToolsEventBus>();

    di::get<ServiceTerminals>()->init();
    setLaunchPayload(true);
    login();

    // The handler captures the shared list and not `this`, so it keeps the list alive by itself.
    auto applied = m_applied;
    // The event's own content is ignored: the entry is the order number the service holds when the
    // event is delivered. A context without an order or number still adds an entry, an empty
    // string.
    auto subscriber = bus->subscribe<EventAppContextChanged>([applied](const EventAppContextChanged &) {
        const auto &context = di::get<ServiceAppContext>()->appContext();
        applied->append(context && context->order ? context->order->number.value_or(QString()) : QString());
    });
    // The bus is kept with the subscription that points at it.
    m_subscription = std::make_shared<std::pair<std::shared_ptr<ToolsEventBus>, EventSubscription>>(bus, EventSubscription(subscriber));
}

LinkWorld::~LinkWorld()
{
    // Timers stop and the broker session closes before the services and fakes go.
    di::get<ServiceReconnectManager>()->onDispose();
    di::get<ServiceTerminals>()->onDispose();
    // An exception that left a destructor would end the program, so a failed or late close is
    // dropped here.
    try {
        waitTask(di::get<ServiceRabbit>()->onDispose(), 20000);
    } catch (...) {
    }
    // The pair destroys its second member first, so the subscription goes while the pair still
    // holds the bus.
    m_subscription.reset();
}

void LinkWorld::setLaunchPayload(bool present)
{
    if (!present) {
        di::get<ServicePayloads>()->setData(std::nullopt);
        return;
    }
    // `arg` replaces both places of %1, so the connection and the terminal info name the same
    // terminal.
    const QByteArray json = QStringLiteral(R"({"seconds_left":1,"payload":{"connection":{"terminal_id":"%1","component_name":"%2"},)"
                                           R"("terminal_info":{"terminal":{"id":"%1","name":"Касса 1"},)"
                                           R"("terminal_group":{"id":"group-1","name":"Зал"},)"
                                           R"("restaurant":{"name":"Чайхона","company_name":"ООО Чайхона","address":"Москва, Тверская 1"}}}})")
                                .arg(kPluginTerminalId, kPluginComponent)
                                .toUtf8();
    di::get<ServicePayloads>()->setData(RootPayload::fromJson(JsonText::parse(json)));
}

std::shared_ptr<ServiceTerminals> LinkWorld::serviceTerminals() const
{
    return di::get<ServiceTerminals>();
}

std::shared_ptr<ServiceRabbit> LinkWorld::rabbit() const
{
    return di::get<ServiceRabbit>();
}

std::shared_ptr<ServiceReconnectManager> LinkWorld::reconnectManager() const
{
    return di::get<ServiceReconnectManager>();
}

std::shared_ptr<ServiceAppContext> LinkWorld::appContext() const
{
    return di::get<ServiceAppContext>();
}

std::shared_ptr<ServiceConnectionHealth> LinkWorld::health() const
{
    return di::get<ServiceConnectionHealth>();
}

QString LinkWorld::terminalId() const
{
    return di::get<ServiceTerminals>()->terminalId();
}

QString LinkWorld::queueName() const
{
    // Must match the "<id>-<key>" queue the fake backend declares on connect: terminal id "t1"
    // gives "t1-guest-screen-app". With another suffix, publish() would miss the screen's queue.
    return terminalId() + QStringLiteral("-guest-screen-app");
}

ContextMessage LinkWorld::context(const QString &orderNumber, std::optional<QString> createdAt) const
{
    ContextMessage message;
    message.screenTerminalId = terminalId();
    message.contextTerminalId = kPluginTerminalId;
    message.orderNumber = orderNumber;
    message.createdAt = std::move(createdAt);
    return message;
}

void LinkWorld::publish(const QByteArray &body) const
{
    TestBroker::publish(queueName(), body);
}

QString LinkWorld::shownOrderNumber() const
{
    const auto &context = di::get<ServiceAppContext>()->appContext();
    // No context, no order and an order without a number all give the same empty string.
    return context && context->order ? context->order->number.value_or(QString()) : QString();
}
