#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// One text at a time on a speech engine that reports its states late, and in
// any order. A new text never goes to the engine while the last one is still
// being stopped: the engine is told to stop, and the new text follows once the
// engine has reported the stop or StopWaitMs have passed. Reports that belong
// to a text already replaced (its late start, its late stop) change nothing.
// Pure: the caller gives the time and the engine's reports, and calls
// timePassed() at nextDeadline().
class SpeechTurns
{
public:
    enum class Report { Ready, Speaking };

    struct Engine {
        std::function<void(const QString&)> say;
        std::function<void()> stop;
    };

    // How long a stop is waited for before the next text goes to the engine anyway.
    static constexpr qint64 StopWaitMs = 250;
    // How long a text said may go without the engine reporting it begun before
    // it counts as over (an engine that dropped it says nothing more).
    static constexpr qint64 BeginWaitMs = 5000;

    explicit SpeechTurns(Engine engine);

    // Says `text`, stopping what is being said first.
    void say(const QString& text, qint64 nowMs);
    // Stops what is being said, and drops a text waiting for its turn.
    void stop(qint64 nowMs);
    void engineReported(Report report, qint64 nowMs);
    void timePassed(qint64 nowMs);
    // When timePassed is due next; -1 for never.
    qint64 nextDeadline() const { return m_deadline; }

    // Whether the engine is saying the current text: from its report that the
    // text began until it ends or is stopped.
    bool speaking() const { return m_phase == Phase::Saying && m_begun; }
    // Whether a text waits for the last one to stop.
    bool waiting() const { return m_phase == Phase::Stopping && m_pending; }

private:
    enum class Phase { Idle, Saying, Stopping };

    void send(const QString& text, qint64 nowMs);
    void askToStop(qint64 nowMs);
    // The engine has stopped, or the wait for it is over.
    void stopped(qint64 nowMs);

    Engine m_engine;
    Phase m_phase = Phase::Idle;
    bool m_begun = false;
    bool m_pending = false;
    QString m_pendingText;
    qint64 m_deadline = -1;
};
