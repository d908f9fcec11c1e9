#pragma once

#include "core/services/amqp/broker_tls.h"
#include "core/services/service_auth.h"
#include "core/services/service_terminals.h"

// Registers the services of the terminal link and wires them together: the terminal service,
// the broker listener, the full-reconnect manager, the connection health monitor, the
// link bring-up and the broker session. The listener and the terminal service only report (a
// rebuild is needed, a configuration arrived, the connection was forgotten); here the reconnect
// manager and the terminal service are connected to those reports.
class Config;
class ServiceRegistry;

namespace LinkRegistrations {
// Part of the app core's registration (registerCore).
void registerLinkServices(ServiceRegistry &registry);
// The terminal service's collaborators, from the registry (which must hold them).
ServiceTerminals::Collaborators terminalsCollaborators();
// The login service's collaborators, from the registry (which must hold them).
ServiceAuth::Collaborators authCollaborators();
// The broker link's TLS from the settings `broker_tls` and `broker_ca_file`.
BrokerTls brokerTls(const Config &config);
} // namespace LinkRegistrations
