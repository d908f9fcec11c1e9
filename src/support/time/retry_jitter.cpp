#include "support/time/retry_jitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

std::shared_ptr<RetryJitter> randomJitter()
{
    // A benchmark switch only: the fleet benchmark compares synchronised retries with spread ones.
    const char *off = std::getenv("GUEST_SCREEN_BENCHMARK_NO_JITTER");
    if (off && std::strcmp(off, "1") == 0) {
        return std::make_shared<RetryJitter>(RetryJitter::none());
    }
    std::random_device device;
    const std::uint64_t seed = (std::uint64_t(device()) << 32) ^ device();
    return std::make_shared<RetryJitter>(seed);
}

std::shared_ptr<RetryJitter> &installedJitter()
{
    static std::shared_ptr<RetryJitter> jitter = randomJitter();
    return jitter;
}

} // namespace

RetryJitter::RetryJitter(std::uint64_t seed)
{
    // The generator's output is fixed by the standard; the mapping to [-1, 1] is ours, so the
    // same seed gives the same waits everywhere.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    m_draw = [engine] {
        constexpr double top = double(std::mt19937_64::max());
        return double((*engine)()) / top * 2.0 - 1.0;
    };
}

RetryJitter::RetryJitter(Draw draw) : m_draw(std::move(draw)) {}

RetryJitter RetryJitter::none()
{
    return fixed(0.0);
}

RetryJitter RetryJitter::fixed(double fraction)
{
    return RetryJitter(Draw([fraction] { return fraction; }));
}

std::chrono::milliseconds RetryJitter::spread(std::chrono::milliseconds wait)
{
    const double drawn = m_draw();
    const double draw = std::isfinite(drawn) ? std::clamp(drawn, -1.0, 1.0) : 0.0;
    const double offset = std::round(double(wait.count()) * kSpread * draw);
    return wait + std::chrono::milliseconds(std::int64_t(offset));
}

RetryJitter &RetryJitter::current()
{
    return *installedJitter();
}

void RetryJitter::install(std::shared_ptr<RetryJitter> jitter)
{
    installedJitter() = std::move(jitter);
}

void RetryJitter::installRandom()
{
    installedJitter() = randomJitter();
}
