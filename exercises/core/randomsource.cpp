/*
 * Draws uniform integers from one engine, reseeded from the clock.
 */
#include "randomsource.h"

#include <chrono>

void ClockRandom::randomize()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the high bits in before the cut to 32.
    m_engine.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

int ClockRandom::random(int n)
{
    if (n <= 0)
        return 0;
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(m_engine);
}
