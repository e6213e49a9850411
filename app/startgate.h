#pragma once

#include <condition_variable>
#include <mutex>

// What a start-up thread waits for before the part of its work that needs the
// application object: the word to go on (it exists) or to stop (the run ends
// first). The first word counts; rearm() has it wait for a new one, for the
// next thread.
class StartGate
{
public:
    void open() { decide(State::Open); }
    void close() { decide(State::Closed); }

    // Blocks until a word has come; true to go on.
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != State::Waiting; });
        return m_state == State::Open;
    }

    // Whether no word has come yet.
    bool waiting()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_state == State::Waiting;
    }

    void rearm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = State::Waiting;
    }

private:
    enum class State { Waiting, Open, Closed };

    void decide(State state)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_state == State::Waiting)
                m_state = state;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Waiting;
};
