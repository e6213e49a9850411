#pragma once

#include "actorfile.h"

#include <QList>
#include <QtGlobal>

// Which of a character's animations plays and which of its frames is due when:
// the queue of requested animations, the showing, idle and hiding roles, and the
// frame times. Every frame is due at its animation's start plus the durations of
// the steps before it, and an animation that follows another starts where that
// one ended, so a late call never shifts the frames after it.
//
// Times are milliseconds of whatever steady clock the caller uses; nothing here
// waits, decodes or paints. The caller shows frame() and calls advance() again
// at due().
class AnimationScheduler
{
public:
    enum class Phase { None, Showing, Playing, Idle, Hiding };

    // What one call changed.
    struct Changes {
        // The animations begun, in order: a call that comes late may pass
        // through several short ones.
        QList<int> started;
        // The hiding animation has ended, or there was none to play: the
        // character is to disappear.
        bool hidden = false;
    };

    // More waiting animations than this are dropped: a caller in a loop must
    // not make the queue grow without end.
    static constexpr int MaxQueued = 16;
    // A call coming later than this after its frame was due goes on from the
    // frame it finds, as if it had come in time, instead of running through
    // everything it missed (a machine waking from sleep).
    static constexpr qint64 MaxCatchUpMs = 1000;

    // The character whose animations are played; not owned, null for none.
    // Whatever played is stopped.
    void setActor(const Actor* actor);

    // Begins to show the character: its showing animation when `animate` and
    // the library has one, otherwise straight to the idle animation.
    Changes show(qint64 now, bool animate);
    // Begins to hide it: its hiding animation when `animate` and the library
    // has one; otherwise it is hidden at once. Waiting animations are dropped.
    Changes hide(qint64 now, bool animate);
    // Plays animation `index` at once when the character idles, otherwise
    // after those before it. Nothing is queued while it hides.
    Changes play(int index, qint64 now);
    // Moves on to whatever is due at `now`.
    Changes advance(qint64 now);
    // Plays nothing and forgets the waiting animations.
    void stop();
    // Plays animation `index` in place of the idle one, in a loop, from now
    // on (the character talks while it speaks); -1 goes back to the idle
    // animation. A resting character changes over at once; one playing an
    // animation changes over when it ends.
    Changes setResting(int index, qint64 now);
    int resting() const { return m_resting; }

    Phase phase() const { return m_phase; }
    // The animation playing and its step, or -1.
    int currentAnimation() const { return m_current; }
    int currentStep() const { return m_current >= 0 ? m_step : -1; }
    int queued() const { return static_cast<int>(m_queue.size()); }
    // The frame to show now, or -1 when there is none to change to (the
    // character rests on whatever it shows).
    int frame() const;
    // When advance() is next to be called; -1 when nothing is due.
    qint64 due() const { return m_current >= 0 && m_timed ? m_stepEnd : -1; }

private:
    void start(int index, Phase phase, qint64 at, Changes* changes);
    void startIdle(qint64 at, Changes* changes);
    void finish(qint64 at, Changes* changes);

    const Actor* m_actor = nullptr;
    // The animation played in place of the idle one, or -1.
    int m_resting = -1;
    QList<int> m_queue;
    Phase m_phase = Phase::None;
    int m_current = -1;
    int m_step = 0;
    // When the current step ends: its animation's start plus the durations of
    // all its steps up to this one.
    qint64 m_stepEnd = 0;
    // False while the character rests on an idle animation that takes no time.
    bool m_timed = true;
};
