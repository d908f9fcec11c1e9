#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// Spreads a retry wait at random over ±25 % of its length, evenly, so that screens that lost
// the link in the same second do not all come back in the same second. The mean of the waits
// stays the wait itself.
//
// The draws come from a seeded generator (the same seed gives the same waits) or from any
// source of numbers in [-1, 1]; `none()` does not spread at all. The program's jitter is
// seeded at random; tests install one of their own, like the clock.
//
//     const auto wait = RetryJitter::current().spread(std::chrono::seconds(8)); // 6 s .. 10 s
class RetryJitter {
public:
    static constexpr double kSpread = 0.25;
    // A source of numbers in [-1, 1]: -1 gives the shortest wait, 1 the longest.
    using Draw = std::function<double()>;

    explicit RetryJitter(std::uint64_t seed);
    explicit RetryJitter(Draw draw);

    static RetryJitter none();
    // Every draw the same `fraction` of the spread (clamped to [-1, 1]).
    static RetryJitter fixed(double fraction);

    // `wait` moved by a draw times a quarter of its length, to the millisecond.
    std::chrono::milliseconds spread(std::chrono::milliseconds wait);

    // The jitter the program uses: seeded at random unless another one was installed. The
    // fleet benchmark turns it off by setting GUEST_SCREEN_BENCHMARK_NO_JITTER=1 in the
    // screens' environment, to compare against synchronised retries; it is no user setting.
    static RetryJitter &current();
    static void install(std::shared_ptr<RetryJitter> jitter);
    static void installRandom();

private:
    Draw m_draw;
};
