#include "speechturns.h"

#include <utility>

SpeechTurns::SpeechTurns(Engine engine)
    : m_engine(std::move(engine))
{
}

void SpeechTurns::say(const QString& text, qint64 nowMs)
{
    if (m_phase == Phase::Idle) {
        send(text, nowMs);
        return;
    }
    if (m_phase == Phase::Saying)
        askToStop(nowMs);
    // The last text asked for is the one said; any before it is dropped.
    m_pending = true;
    m_pendingText = text;
}

void SpeechTurns::stop(qint64 nowMs)
{
    m_pending = false;
    m_pendingText.clear();
    if (m_phase == Phase::Saying)
        askToStop(nowMs);
}

void SpeechTurns::engineReported(Report report, qint64 nowMs)
{
    if (m_phase == Phase::Saying) {
        if (report == Report::Speaking) {
            m_begun = true;
            m_deadline = -1;
        } else if (m_begun) {
            // The text ran out by itself.
            m_phase = Phase::Idle;
            m_begun = false;
        }
        // A stop reported before the text began is the last text's, come late.
    } else if (m_phase == Phase::Stopping && report == Report::Ready) {
        // Only a stop ends the wait; the last text's late start changes nothing.
        stopped(nowMs);
    }
}

void SpeechTurns::timePassed(qint64 nowMs)
{
    if (m_deadline < 0 || nowMs < m_deadline)
        return;
    if (m_phase == Phase::Stopping) {
        stopped(nowMs);
    } else if (m_phase == Phase::Saying && !m_begun) {
        m_phase = Phase::Idle;
        m_deadline = -1;
    }
}

void SpeechTurns::send(const QString& text, qint64 nowMs)
{
    m_phase = Phase::Saying;
    m_begun = false;
    m_deadline = nowMs + BeginWaitMs;
    m_engine.say(text);
}

void SpeechTurns::askToStop(qint64 nowMs)
{
    m_engine.stop();
    m_phase = Phase::Stopping;
    m_begun = false;
    m_deadline = nowMs + StopWaitMs;
}

void SpeechTurns::stopped(qint64 nowMs)
{
    if (m_pending) {
        m_pending = false;
        send(std::exchange(m_pendingText, QString()), nowMs);
        return;
    }
    m_phase = Phase::Idle;
    m_deadline = -1;
}
