#pragma once

#include <QCoro/QCoroTask>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <vector>

// One process-wide registry that maps a type to the provider of its instances.
//
// Four kinds of registration:
//  - singleton: an instance handed over at registration;
//  - lazy singleton: a factory run at the first lookup, the same instance afterwards;
//  - factory: a new instance on every lookup;
//  - factory with parameters: a new instance built from two arguments given at lookup.
//
// Singletons (lazy or not) whose class has `onDispose()` (returning nothing or a task) are
// disposed by `disposeAll`, in the reverse order of their creation.
//
// Every instance is held by std::shared_ptr. A registration can be removed with
// `unregister` and made again under another kind. Lookups of a type that is not registered
// are programming errors and throw std::logic_error.
class ServiceRegistry {
public:
    static ServiceRegistry &instance();

    template <class T>
    void registerSingleton(std::shared_ptr<T> value)
    {
        Entry entry;
        entry.kind = Kind::Singleton;
        const bool present = value != nullptr;
        entry.instance = std::move(value);
        entry.disposer = disposerOf<T>();
        put(typeid(T), std::move(entry));
        if (present) {
            noteCreated(typeid(T));
        }
    }

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory)
    {
        Entry entry;
        entry.kind = Kind::LazySingleton;
        entry.factory = [factory = std::move(factory)]() -> std::any { return factory(); };
        entry.disposer = disposerOf<T>();
        put(typeid(T), std::move(entry));
    }

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory)
    {
        Entry entry;
        entry.kind = Kind::Factory;
        entry.factory = [factory = std::move(factory)]() -> std::any { return factory(); };
        put(typeid(T), std::move(entry));
    }

    template <class T, class P1, class P2>
    void registerFactoryParam(std::function<std::shared_ptr<T>(P1, P2)> factory)
    {
        Entry entry;
        entry.kind = Kind::FactoryParam;
        entry.paramFactory = std::move(factory);
        put(typeid(T), std::move(entry));
    }

    // The instance for T: the singleton, the lazily created one, or a new one from the factory.
    template <class T>
    std::shared_ptr<T> get()
    {
        return std::any_cast<std::shared_ptr<T>>(resolve(typeid(T)));
    }

    // A new instance from a factory with parameters.
    template <class T, class P1, class P2>
    std::shared_ptr<T> get(P1 p1, P2 p2)
    {
        Entry &entry = find(typeid(T));
        if (entry.kind != Kind::FactoryParam) {
            throw std::logic_error(std::string("ServiceRegistry: ") + typeid(T).name()
                                   + " is not a factory with parameters");
        }
        auto factory = std::any_cast<std::function<std::shared_ptr<T>(P1, P2)>>(entry.paramFactory);
        return factory(std::move(p1), std::move(p2));
    }

    template <class T>
    bool isRegistered() const
    {
        return m_entries.count(typeid(T)) != 0;
    }

    template <class T>
    void unregister()
    {
        m_entries.erase(typeid(T));
    }

    // Drops every registration (tests start each case from an empty registry).
    void reset();

    // Disposes every singleton that exists and can be disposed, the last created first, each to
    // its end (a failure is logged and the next one follows). Runs once; later calls do nothing.
    QCoro::Task<> disposeAll();

private:
    using Disposer = std::function<QCoro::Task<>(std::any)>;

    template <class T>
    static Disposer disposerOf()
    {
        if constexpr (requires(T &object) { object.onDispose(); }) {
            return [](std::any instance) -> QCoro::Task<> {
                auto object = std::any_cast<std::shared_ptr<T>>(std::move(instance));
                if (!object) {
                    co_return;
                }
                if constexpr (std::is_void_v<decltype(object->onDispose())>) {
                    object->onDispose();
                } else {
                    co_await object->onDispose();
                }
            };
        } else {
            return {};
        }
    }

    enum class Kind { Singleton, LazySingleton, Factory, FactoryParam };

    struct Entry {
        Kind kind = Kind::Singleton;
        std::any instance;
        std::function<std::any()> factory;
        std::any paramFactory;
        bool creating = false;
        Disposer disposer;
    };

    void noteCreated(std::type_index type);

    void put(std::type_index type, Entry entry);
    Entry &find(std::type_index type);
    std::any resolve(std::type_index type);

    std::map<std::type_index, Entry> m_entries;
    // Singletons in the order their instances came into being.
    std::vector<std::type_index> m_created;
    bool m_disposed = false;
};

// The registry under the names the application and the support library use.
namespace di {
inline ServiceRegistry &registry() { return ServiceRegistry::instance(); }

template <class T>
std::shared_ptr<T> get()
{
    return ServiceRegistry::instance().get<T>();
}

template <class T, class P1, class P2>
std::shared_ptr<T> get(P1 p1, P2 p2)
{
    return ServiceRegistry::instance().get<T, P1, P2>(std::move(p1), std::move(p2));
}

template <class T>
bool isRegistered()
{
    return ServiceRegistry::instance().isRegistered<T>();
}
} // namespace di

namespace support_di {
using di::get;
using di::isRegistered;
using di::registry;
} // namespace support_di
