#pragma once

#include <cstdint>
#include <random>

// The source of every random choice of a task. The game uses ClockRandom;
// tests substitute a scripted source so that each draw is known.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Seeds the source anew; the game seeds from the clock at the start of every task.
    virtual void randomize() = 0;
    // A uniform integer in 0 ... n - 1; 0 when n <= 0.
    virtual int random(int n) = 0;
};

class ClockRandom final : public RandomSource
{
public:
    void randomize() override;
    int random(int n) override;

private:
    std::mt19937 m_engine { 0x4b6c6574u };
};

// The source a kind of task draws from: seeded from the clock, unless a test has put
// a scripted one in its place (nullptr brings the clock back).
class ReplaceableRandom
{
public:
    RandomSource& source() { return m_replacement ? *m_replacement : m_clock; }
    void replace(RandomSource* source) { m_replacement = source; }

private:
    ClockRandom m_clock;
    RandomSource* m_replacement = nullptr;
};
