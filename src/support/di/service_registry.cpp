/*
 * Maps each type to its provider and disposes singletons in reverse order of creation.
 * Registration ends in put and lookup in find; resolve also runs the factories, and notes a lazy
 * singleton in the creation list that disposeAll walks backwards. Lazy factories and disposers may
 * change the registry while they run, so those paths work on copies or look entries up again.
 */
#include "support/di/service_registry.h"

#include "support/async/attempt.h"
#include "support/logger/logger_extension.h"

#include <algorithm>

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::reset()
{
    // Instances may look up other services while they are destroyed: empty the map first.
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_created.clear();
    m_disposed = false;
    entries.clear();
}

void ServiceRegistry::noteCreated(std::type_index type)
{
    // A type created again moves to the end and is listed once: A, B, then A gives B, A.
    std::erase(m_created, type);
    m_created.push_back(type);
}

QCoro::Task<> ServiceRegistry::disposeAll()
{
    if (std::exchange(m_disposed, true)) {
        co_return;
    }
    const std::vector<std::type_index> order(m_created.rbegin(), m_created.rend());
    for (const std::type_index &type : order) {
        auto it = m_entries.find(type);
        // unregister leaves the type in m_created, so a listed type can have no entry, or a new
        // one without an instance yet.
        if (it == m_entries.end() || !it->second.disposer || !it->second.instance.has_value()) {
            continue;
        }
        // These copies outlive the entry, should it be replaced or removed while the task is
        // suspended.
        const Disposer disposer = it->second.disposer;
        const std::any instance = it->second.instance;
        if (const std::optional<AnyError> failure = co_await attempt(disposer(instance))) {
            logE(QStringLiteral("ServiceRegistry: ошибка освобождения сервиса [%1]").arg(QString::fromLatin1(type.name())),
                 failure->toString());
        }
    }
}

void ServiceRegistry::put(std::type_index type, Entry entry)
{
    m_entries.insert_or_assign(type, std::move(entry));
}

ServiceRegistry::Entry &ServiceRegistry::find(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        throw std::logic_error(std::string("ServiceRegistry: ") + type.name() + " is not registered");
    }
    return it->second;
}

std::any ServiceRegistry::resolve(std::type_index type)
{
    Entry &entry = find(type);
    switch (entry.kind) {
    case Kind::Singleton:
        return entry.instance;
    case Kind::Factory:
        return entry.factory();
    case Kind::FactoryParam:
        throw std::logic_error(std::string("ServiceRegistry: ") + type.name()
                               + " needs its two parameters");
    case Kind::LazySingleton:
        break;
    }
    if (entry.instance.has_value()) {
        return entry.instance;
    }
    // Still set only while this type's own factory is running, so the factory has asked for its
    // own type, directly or through others.
    if (entry.creating) {
        throw std::logic_error(std::string("ServiceRegistry: cycle while creating ") + type.name());
    }
    entry.creating = true;
    // A copy, because the factory may unregister its own type and so destroy the stored function
    // while it runs.
    auto factory = entry.factory;
    std::any created;
    try {
        created = factory();
    } catch (...) {
        auto it = m_entries.find(type);
        if (it != m_entries.end()) {
            // Cleared so that the next lookup tries the factory again instead of reporting a
            // cycle.
            it->second.creating = false;
        }
        throw;
    }
    // The factory may have registered or removed other types; look the entry up again.
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        return created;
    }
    it->second.creating = false;
    it->second.instance = created;
    noteCreated(type);
    return created;
}
