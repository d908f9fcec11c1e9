#pragma once

#include <functional>
#include <memory>
#include <mutex>

// Where the helpers called from anywhere (the log functions, the error reports, the texts, ...)
// find the one process-wide T they use, as Clock::current() is the clock. The layer's
// registration installs it (a source asked at each call, since the registry builds its services
// lazily and a host may replace them); a test may install an instance of its own. A helper that
// finds none (nothing installed, or the source has none or throws) does what it does without
// one: logs to the console, reports nothing, keeps the built-in texts. Nothing here throws.
template <class T>
class Current {
public:
    using Source = std::function<std::shared_ptr<T>()>;

    static std::shared_ptr<T> get()
    {
        Source source;
        {
            std::lock_guard lock(slot().mutex);
            source = slot().source;
        }
        if (!source) {
            return nullptr;
        }
        try {
            return source();
        } catch (...) {
            return nullptr;
        }
    }

    static void install(Source source)
    {
        std::lock_guard lock(slot().mutex);
        slot().source = std::move(source);
    }

    static void install(std::shared_ptr<T> instance)
    {
        install(instance ? Source([instance] { return instance; }) : Source());
    }

    static void clear() { install(Source()); }

private:
    struct Slot {
        std::mutex mutex;
        Source source;
    };
    static Slot &slot()
    {
        // Never destroyed: a log line may be written while the process exits.
        static Slot *s = new Slot;
        return *s;
    }
};
