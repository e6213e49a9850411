/*
 * Keeps a small state machine that turns clock times into the frame due. Requests enter an
 * animation through start() or startIdle(); advance() then walks its steps and calls finish() at
 * the end, which takes the next queued animation or goes back to idling. They share the current
 * animation, its step and that step's end time. Until setActor() has supplied a character,
 * requests start nothing.
 */
#include "animationscheduler.h"

void AnimationScheduler::setActor(const Actor* actor)
{
    stop();
    m_actor = actor;
    // stop() keeps the resting index, which would otherwise point into the previous character's
    // animations.
    m_resting = -1;
}

AnimationScheduler::Changes AnimationScheduler::setResting(int index, qint64 now)
{
    Changes changes;
    if (!m_actor || index >= m_actor->animations.size())
        index = -1;
    if (index == m_resting)
        return changes;
    m_resting = index;
    // In other phases the index is only stored; startIdle() picks it up when the character next
    // idles.
    if (m_phase == Phase::Idle)
        startIdle(now, &changes);
    return changes;
}

AnimationScheduler::Changes AnimationScheduler::show(qint64 now, bool animate)
{
    Changes changes;
    stop();
    if (!m_actor)
        return changes;
    if (animate && m_actor->showAnimation >= 0)
        start(m_actor->showAnimation, Phase::Showing, now, &changes);
    else
        startIdle(now, &changes);
    return changes;
}

AnimationScheduler::Changes AnimationScheduler::hide(qint64 now, bool animate)
{
    Changes changes;
    stop();
    if (m_actor && animate && m_actor->hideAnimation >= 0)
        start(m_actor->hideAnimation, Phase::Hiding, now, &changes);
    else
        changes.hidden = true;
    return changes;
}

AnimationScheduler::Changes AnimationScheduler::play(int index, qint64 now)
{
    Changes changes;
    if (!m_actor || index < 0 || index >= m_actor->animations.size() || m_phase == Phase::Hiding)
        return changes;
    if (m_phase == Phase::Idle || m_phase == Phase::None)
        start(index, Phase::Playing, now, &changes);
    else if (m_queue.size() < MaxQueued)
        m_queue.append(index);
    return changes;
}

AnimationScheduler::Changes AnimationScheduler::advance(qint64 now)
{
    Changes changes;
    if (due() < 0 || now < m_stepEnd)
        return changes;
    if (now - m_stepEnd > MaxCatchUpMs)
        m_stepEnd = now;
    // With 100 ms steps begun at 0, a call at 250 passes the ends at 100 and 200 and stops at 300.
    while (due() >= 0 && m_stepEnd <= now) {
        const QVector<ActorStep>& steps = m_actor->animations[m_current].steps;
        if (m_step + 1 < steps.size()) {
            ++m_step;
            m_stepEnd += steps[m_step].durationMs;
        } else {
            finish(m_stepEnd, &changes);
        }
    }
    return changes;
}

void AnimationScheduler::stop()
{
    m_queue.clear();
    m_phase = Phase::None;
    m_current = -1;
    m_step = 0;
}

int AnimationScheduler::frame() const
{
    if (m_current < 0)
        return -1;
    // Indexing is valid because m_current is set only for animations that have steps.
    return m_actor->animations[m_current].steps[m_step].frame;
}

void AnimationScheduler::start(int index, Phase phase, qint64 at, Changes* changes)
{
    const QVector<ActorStep>& steps = m_actor->animations[index].steps;
    // Set before the empty check, since finish() reads the phase: an empty hiding animation must
    // still report hidden.
    m_phase = phase;
    changes->started.append(index);
    if (steps.isEmpty()) {
        // An animation without frames ends where it begins.
        m_current = -1;
        // May come back into start() for the next queued animation; each round removes one, so
        // this ends.
        finish(at, changes);
        return;
    }
    m_current = index;
    m_step = 0;
    m_stepEnd = at + steps[0].durationMs;
    m_timed = true;
}

void AnimationScheduler::startIdle(qint64 at, Changes* changes)
{
    m_phase = Phase::Idle;
    const int idle = m_resting >= 0 ? m_resting : m_actor->idleAnimation;
    if (idle < 0 || m_actor->animations[idle].steps.isEmpty()) {
        // Without an idle animation the character rests on the last frame shown.
        m_current = -1;
        return;
    }
    const QVector<ActorStep>& steps = m_actor->animations[idle].steps;
    changes->started.append(idle);
    m_current = idle;
    m_step = 0;
    m_stepEnd = at + steps[0].durationMs;
    // An idle animation that takes no time would come round again at once
    // for ever: the character rests on its first frame instead.
    m_timed = false;
    // One step above zero is enough for each round to move m_stepEnd forward, which lets the loop
    // in advance() end.
    for (const ActorStep& step : steps)
        m_timed = m_timed || step.durationMs > 0;
}

void AnimationScheduler::finish(qint64 at, Changes* changes)
{
    if (m_phase == Phase::Hiding) {
        stop();
        changes->hidden = true;
        return;
    }
    if (!m_queue.isEmpty()) {
        start(m_queue.takeFirst(), Phase::Playing, at, changes);
        return;
    }
    // Also repeats the idle animation, starting from its own end time.
    startIdle(at, changes);
}
