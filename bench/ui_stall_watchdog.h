#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Reports stalls of the application's thread during a scripted run. A watcher thread hands the
// thread a probe and times how long the probe waits to run; a wait over one frame (16.7 ms)
// is a stall. Only one probe is out at a time, so a stall counts once, at about its length.
// The run names its stages (`stage`) on the application's thread; a probe counts to the stage
// in force when it was sent, and a new stage begins only after the probe out has run.
class UiStallWatchdog {
public:
    explicit UiStallWatchdog(std::chrono::milliseconds every = std::chrono::milliseconds(5))
        : m_shared(std::make_shared<Shared>())
    {
        stage("start");
        m_thread = std::thread([shared = m_shared, every] { watch(shared, every); });
    }

    ~UiStallWatchdog() { stop(); }

    UiStallWatchdog(const UiStallWatchdog &) = delete;
    UiStallWatchdog &operator=(const UiStallWatchdog &) = delete;

    void stage(const std::string &name)
    {
        // A probe still waiting belongs to the stage that kept it waiting: it runs now, before
        // the next stage's work, which would otherwise be counted to the stage before.
        bool probeOut = false;
        {
            const std::lock_guard lock(m_shared->mutex);
            probeOut = m_shared->probeOut;
        }
        if (probeOut) {
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        }
        m_shared->stages.push_back(Stage{name});
        m_shared->current = int(m_shared->stages.size()) - 1;
    }

    void stop()
    {
        if (!m_thread.joinable()) {
            return;
        }
        {
            const std::lock_guard lock(m_shared->mutex);
            m_shared->running = false;
        }
        m_shared->changed.notify_all();
        m_thread.join();
    }

    void print() const
    {
        std::printf("application thread stalls (a probe every 5 ms waiting over one frame, 16.7 ms)\n");
        std::printf("%-28s %8s %8s %12s\n", "stage", "probes", "stalls", "longest ms");
        for (const Stage &stage : m_shared->stages) {
            std::printf("%-28s %8d %8d %12.2f\n", stage.name.c_str(), stage.probes, stage.stalls, stage.longestMs);
        }
    }

private:
    struct Stage {
        std::string name;
        int probes = 0;
        int stalls = 0;
        double longestMs = 0;
    };

    // The stages are touched on the application's thread only (the probes run there); the
    // watcher reads only which one is in force.
    struct Shared {
        std::vector<Stage> stages;
        std::atomic<int> current{0};
        std::mutex mutex;
        std::condition_variable changed;
        bool running = true;
        bool probeOut = false;
    };

    static void watch(const std::shared_ptr<Shared> &shared, std::chrono::milliseconds every)
    {
        using Clock = std::chrono::steady_clock;
        std::unique_lock lock(shared->mutex);
        while (shared->running) {
            shared->probeOut = true;
            const auto sent = Clock::now();
            const int stageIndex = shared->current.load();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [shared, sent, stageIndex] {
                    const double waitedMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                    Stage &stage = shared->stages[std::size_t(stageIndex)];
                    ++stage.probes;
                    stage.longestMs = std::max(stage.longestMs, waitedMs);
                    if (waitedMs > 1000.0 / 60.0) {
                        ++stage.stalls;
                    }
                    {
                        const std::lock_guard inner(shared->mutex);
                        shared->probeOut = false;
                    }
                    shared->changed.notify_all();
                },
                Qt::QueuedConnection);
            shared->changed.wait(lock, [&] { return !shared->probeOut || !shared->running; });
            shared->changed.wait_for(lock, every, [&] { return !shared->running; });
        }
    }

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
