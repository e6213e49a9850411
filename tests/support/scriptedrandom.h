#pragma once

#include "randomsource.h"

#include <QVector>

// A random source that answers from a script, so that every draw of a test is known.
// It records each request; once the script runs out it counts through 0 ... n - 1
// (so a loop always ends) and marks itself exhausted.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(QVector<int> script = {})
        : m_script(std::move(script))
    {
    }

    void randomize() override
    {
        ++seeds;
        requests.append(-1);
    }

    int random(int n) override
    {
        requests.append(n);
        if (m_next < m_script.size())
            return m_script[m_next++];
        exhausted = true;
        return n > 0 ? m_fallback++ % n : 0;
    }

    int remaining() const { return int(m_script.size() - m_next); }

    int seeds = 0;
    bool exhausted = false;
    // The n of every random(n) in order; a seeding appears as -1.
    QVector<int> requests;

private:
    QVector<int> m_script;
    qsizetype m_next = 0;
    int m_fallback = 0;
};
