/*
 * Checks AnimationScheduler by handing it made-up times and comparing what it reports, so no timer
 * or event loop runs and results are exact to the millisecond. The larger tests are driven by
 * tables: a row holds a script of timed calls, run() plays it on a fresh scheduler, and the test
 * compares the animations begun and the state after the last call. Times are absolute milliseconds
 * and do not go backwards within a script. Animations are named by their index in the character's
 * list, so the enum, that list and the numbers in the scripts must agree.
 */
#include "animationscheduler.h"

#include <QtTest>

using Phase = AnimationScheduler::Phase;
// Lets QVariant hold a Phase, which the phase column of queueAndRoles_data() relies on. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Phase)

namespace
{

ActorAnimation animation(int kind, std::initializer_list<ActorStep> steps)
{
    ActorAnimation a;
    a.kind = kind;
    a.steps = steps;
    return a;
}

// Indices of the animations of the test character.
enum { Show, Hide, Idle, A, B, C, Check };

// The durations are those of a character drawn at 15 frames a second, whose
// steps round to 67, 67 and 66 ms.
Actor character()
{
    Actor actor;
    actor.width = 4;
    actor.height = 4;
    // The steps refer to frames 0 to 7. The pictures stay empty, because these tests compare frame
    // numbers and decode nothing.
    actor.frames.resize(8);
    // Keep the order of the enum: in the scripts 3 is A, 4 is B and 5 is C.
    actor.animations = {
        animation(0, { { 1, 10 }, { 2, 10 } }), // Show
        animation(0, { { 2, 10 }, { 1, 10 } }), // Hide
        animation(0, { { 0, 100 }, { 3, 50 } }), // Idle
        animation(6, { { 4, 67 }, { 5, 67 }, { 6, 66 } }), // A
        animation(6, { { 7, 20 } }), // B
        animation(7, { { 5, 30 }, { 4, 30 } }), // C
        ActorAnimation(), // Check: filled in by the drift test
    };
    // Fifteen groups of 67 + 67 + 66 = 200 ms make exactly 3000 ms.
    QVector<ActorStep> check;
    for (int i = 0; i < 45; ++i)
        check.append({ i % 8, i % 3 == 2 ? 66 : 67 });
    actor.animations[Check].steps = check;
    actor.showAnimation = Show;
    actor.hideAnimation = Hide;
    actor.idleAnimation = Idle;
    return actor;
}

// Runs a script of calls, each "<time> <call> [<argument>]", and gathers every
// animation begun and whether the last call hid the character.
struct Run {
    QList<int> started;
    // Overwritten by each call, so a hide followed by another call in the script no longer counts.
    bool hidden = false;
};

// The scheduler is left as the last call put it, for the caller to inspect. A line is split at
// single spaces, and "play" and "rest" must have a third word, since it is read without a check.
Run run(AnimationScheduler& scheduler, const QByteArrayList& script)
{
    Run result;
    for (const QByteArray& line : script) {
        const QByteArrayList words = line.split(' ');
        const qint64 now = words[0].toLongLong();
        const QByteArray call = words[1];
        AnimationScheduler::Changes changes;
        if (call == "show")
            changes = scheduler.show(now, true);
        else if (call == "show-fast")
            changes = scheduler.show(now, false);
        else if (call == "hide")
            changes = scheduler.hide(now, true);
        else if (call == "hide-fast")
            changes = scheduler.hide(now, false);
        else if (call == "play")
            changes = scheduler.play(words[2].toInt(), now);
        else if (call == "advance")
            changes = scheduler.advance(now);
        else if (call == "rest")
            changes = scheduler.setResting(words[2].toInt(), now);
        else
            qFatal("unknown call in the script");
        result.started += changes.started;
        result.hidden = changes.hidden;
    }
    return result;
}

}

// Qt Test runs a slot once for each row of the slot with the same name and "_data" added. Rows do
// not affect one another, because each run makes its own scheduler and leaves m_actor unchanged;
// unusualLibraries() alters an actor of its own.
class TestAnimationScheduler : public QObject
{
    Q_OBJECT

    Actor m_actor = character();

private Q_SLOTS:
    void framesAreDueFromTheAnimationsStart_data()
    {
        QTest::addColumn<QByteArrayList>("script");
        QTest::addColumn<int>("frame");
        // The moment the frame shown gives way to the next, not a length of time.
        QTest::addColumn<qint64>("due");
        QTest::addColumn<QList<int>>("started");
        // Both calls come at 0, and the play replaces the idle at once, so A's frames end at 67,
        // 134 and 200.
        const QByteArrayList play = { "0 show-fast", "0 play 3" };
        QTest::newRow("first frame") << play << 4 << qint64(67) << QList<int> { Idle, A };
        QTest::newRow("called early: nothing moves")
            << play + QByteArrayList { "50 advance" } << 4 << qint64(67) << QList<int> { Idle, A };
        QTest::newRow("called in time") << play + QByteArrayList { "67 advance" } << 5 << qint64(134)
                                        << QList<int> { Idle, A };
        QTest::newRow("called late: the next frame keeps its time")
            << play + QByteArrayList { "75 advance" } << 5 << qint64(134) << QList<int> { Idle, A };
        // Both calls are 3 ms late. Timed from the calls, the frames would be due at 137 and then
        // 203; timed from the start they stay at 134 and 200.
        QTest::newRow("late every time: no drift")
            << play + QByteArrayList { "70 advance", "137 advance" } << 6 << qint64(200) << QList<int> { Idle, A };
        // Frame 5 has its time from 67 to 134, which is over at 140, so the one call goes from
        // frame 4 to frame 6.
        QTest::newRow("a frame missed altogether is passed over")
            << play + QByteArrayList { "140 advance" } << 6 << qint64(200) << QList<int> { Idle, A };
        // A ends at 200, so the idle's first frame of 100 ms ends at 300, although the call came
        // at 250.
        QTest::newRow("after the end the idle starts where it ended")
            << play + QByteArrayList { "250 advance" } << 0 << qint64(300) << QList<int> { Idle, A, Idle };
        // A round of the idle lasts 150 ms, so rounds begin at 0, 150 and 300. The calls at 153
        // and 310 find a round over and start the next from its true end: 300 + 100 = 400.
        QTest::newRow("the idle comes round from its own ends")
            << QByteArrayList { "0 show-fast", "104 advance", "153 advance", "260 advance", "310 advance" } << 0
            << qint64(400) << QList<int> { Idle, Idle, Idle };
        QTest::newRow("a play begins at its call, not at the idle's frame")
            << QByteArrayList { "0 show-fast", "42 play 4" } << 7 << qint64(62) << QList<int> { Idle, B };
        // B begins at A's end, 200, and not at the call, so it is due at 220 and not 223.
        QTest::newRow("a queued animation starts where the one before ended")
            << play + QByteArrayList { "1 play 4", "203 advance" } << 7 << qint64(220) << QList<int> { Idle, A, B };
        // Show runs from 100 to 120, with its second step from 110. The idle counts from 120.
        QTest::newRow("the showing animation, then the idle") << QByteArrayList { "100 show", "111 advance",
            "125 advance" } << 0 << qint64(220) << QList<int> { Show, Idle };
        // A should have ended at 200, but after so long a gap one call moves on by a single frame
        // and times it from the call: 5000 + 67 = 5067. Catching up instead would report 32 missed
        // rounds of the idle, or more, as started.
        QTest::newRow("far too late: goes on from where it stands")
            << play + QByteArrayList { "5000 advance" } << 5 << qint64(5067) << QList<int> { Idle, A };
    }

    void framesAreDueFromTheAnimationsStart()
    {
        QFETCH(QByteArrayList, script);
        QFETCH(int, frame);
        QFETCH(qint64, due);
        QFETCH(QList<int>, started);
        AnimationScheduler scheduler;
        scheduler.setActor(&m_actor);
        QCOMPARE(run(scheduler, script).started, started);
        QCOMPARE(scheduler.frame(), frame);
        QCOMPARE(scheduler.due(), due);
    }

    // 45 frames at 15 a second end at 3 s however late every call comes, as
    // long as none is later than a frame.
    void aLongAnimationEndsOnTime_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("in time") << 0;
        QTest::newRow("1 ms late") << 1;
        QTest::newRow("30 ms late") << 30;
        // The most that loses no frame, as the shortest step lasts 66 ms. In the first group a
        // change due at 134 is handled at 199, just before the next one at 200; a call 1 ms later
        // would pass over that step.
        QTest::newRow("65 ms late") << 65;
    }

    void aLongAnimationEndsOnTime()
    {
        QFETCH(int, lateMs);
        AnimationScheduler scheduler;
        scheduler.setActor(&m_actor);
        scheduler.show(1000, false);
        scheduler.play(Check, 1000);
        QList<int> steps;
        // The step is noted before the call that ends it. Calls are made relative to due(), so a
        // scheduler that timed frames from its calls would let the lateness add up: 45 times 30 ms
        // is 1350 ms.
        while (scheduler.currentAnimation() == Check) {
            steps.append(scheduler.currentStep());
            scheduler.advance(scheduler.due() + lateMs);
        }
        // Every frame was shown once, and the idle began where the animation
        // ended: its first frame is due 100 ms after 1000 + 3000.
        QCOMPARE(steps.size(), 45);
        QCOMPARE(steps.last(), 44);
        // The cast is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(scheduler.currentAnimation(), int(Idle));
        QCOMPARE(scheduler.due(), qint64(4100));
    }

    void queueAndRoles_data()
    {
        QTest::addColumn<QByteArrayList>("script");
        QTest::addColumn<QList<int>>("started");
        QTest::addColumn<Phase>("phase");
        // Animations still waiting; the one playing is not counted.
        QTest::addColumn<int>("queued");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown at once rests on the idle")
            << QByteArrayList { "0 show-fast" } << QList<int> { Idle } << Phase::Idle << 0 << false;
        QTest::newRow("shown with its animation")
            << QByteArrayList { "0 show" } << QList<int> { Show } << Phase::Showing << 0 << false;
        // Show ends at exactly 20, and a call at that very moment already begins B, which leaves
        // the queue empty.
        QTest::newRow("a play asked while showing waits for the end")
            << QByteArrayList { "0 show", "5 play 4", "20 advance" } << QList<int> { Show, B } << Phase::Playing << 0
            << false;
        QTest::newRow("plays queue in the order asked")
            << QByteArrayList { "0 show-fast", "0 play 5", "1 play 3", "2 play 4" } << QList<int> { Idle, C }
            << Phase::Playing << 2 << false;
        // C ends at 60, A at 260 and B at 280, so the single call at 300 has to begin three
        // animations. A and B are reported too, although they are over by then.
        QTest::newRow("and play one after the other, then idle")
            << QByteArrayList { "0 show-fast", "0 play 5", "1 play 3", "2 play 4", "300 advance" }
            << QList<int> { Idle, C, A, B, Idle } << Phase::Idle << 0 << false;
        // Forty plays are asked for while A runs, so the row can hold only while MaxQueued is at
        // most 40.
        QByteArrayList flood = { "0 show-fast", "0 play 3" };
        for (int i = 0; i < 40; ++i)
            flood << "1 play 4";
        QTest::newRow("the queue is bounded")
            << flood << QList<int> { Idle, A } << Phase::Playing << AnimationScheduler::MaxQueued << false;
        QTest::newRow("an animation the character lacks is ignored") << QByteArrayList { "0 show-fast", "1 play 99",
            "1 play -1" } << QList<int> { Idle } << Phase::Idle << 0 << false;
        // Hide cuts A off at 2 instead of waiting for its end at 200, and B is dropped unplayed.
        QTest::newRow("hiding plays its animation and drops the queue")
            << QByteArrayList { "0 show-fast", "0 play 3", "1 play 4", "2 hide" } << QList<int> { Idle, A, Hide }
            << Phase::Hiding << 0 << false;
        QTest::newRow("nothing is queued while hiding") << QByteArrayList { "0 show-fast", "2 hide", "3 play 4" }
                                                        << QList<int> { Idle, Hide } << Phase::Hiding << 0 << false;
        // Hide runs from 2 to 22. It is the advance at its end that reports the character hidden,
        // not the call to hide.
        QTest::newRow("the hiding animation's end hides") << QByteArrayList { "0 show-fast", "2 hide", "22 advance" }
                                                          << QList<int> { Idle, Hide } << Phase::None << 0 << true;
        QTest::newRow("hidden at once when fast")
            << QByteArrayList { "0 show-fast", "0 play 3", "1 play 4", "2 hide-fast" } << QList<int> { Idle, A }
            << Phase::None << 0 << true;
        // 5 is C. The phase stays Idle, because C is put in the idle's role and is not a play.
        QTest::newRow("talking takes the idle's place at once")
            << QByteArrayList { "0 show-fast", "10 rest 5" } << QList<int> { Idle, C } << Phase::Idle << 0 << false;
        // C runs from 10 to 70, so at 80 it is in its second round.
        QTest::newRow("and loops") << QByteArrayList { "0 show-fast", "10 rest 5", "80 advance" }
                                   << QList<int> { Idle, C, C } << Phase::Idle << 0 << false;
        // A is not cut short: C begins at 200 and again at 260, hence twice by 300.
        QTest::newRow("an animation asked for plays first, then talking")
            << QByteArrayList { "0 show-fast", "0 play 3", "10 rest 5", "300 advance" } << QList<int> { Idle, A, C, C }
            << Phase::Idle << 0 << false;
        QTest::newRow("resting again when talking ends") << QByteArrayList { "0 show-fast", "10 rest 5", "20 rest -1" }
                                                         << QList<int> { Idle, C, Idle } << Phase::Idle << 0 << false;
        // Showing at 3 breaks off Hide, which would have run until 22, and the character is not
        // reported hidden.
        QTest::newRow("shown again after hiding") << QByteArrayList { "0 show-fast", "2 hide", "3 show-fast" }
                                                  << QList<int> { Idle, Hide, Idle } << Phase::Idle << 0 << false;
    }

    void queueAndRoles()
    {
        QFETCH(QByteArrayList, script);
        QFETCH(QList<int>, started);
        QFETCH(Phase, phase);
        QFETCH(int, queued);
        QFETCH(bool, hidden);
        AnimationScheduler scheduler;
        scheduler.setActor(&m_actor);
        const Run result = run(scheduler, script);
        QCOMPARE(result.started, started);
        QCOMPARE(scheduler.phase(), phase);
        QCOMPARE(scheduler.queued(), queued);
        QCOMPARE(result.hidden, hidden);
    }

    // Libraries without roles, or with animations that take no time, must
    // neither loop for ever nor leave the character without a pose.
    void unusualLibraries_data()
    {
        // -1 takes the idle role away; 0 keeps the role but gives its animation no steps.
        QTest::addColumn<int>("idleSteps");
        QTest::addColumn<int>("frame");
        QTest::addColumn<qint64>("due");
        // A frame of -1 means there is none to draw, and a due time of -1 that no further call is
        // needed.
        QTest::newRow("no idle animation: rests on what it shows") << -1 << -1 << qint64(-1);
        QTest::newRow("an idle without steps rests likewise") << 0 << -1 << qint64(-1);
        // Two steps of 0 ms would come round for ever within one call, so the scheduler has to
        // stop at the first of them, frame 3.
        QTest::newRow("an idle that takes no time rests on its first frame") << 2 << 3 << qint64(-1);
    }

    void unusualLibraries()
    {
        QFETCH(int, idleSteps);
        QFETCH(int, frame);
        QFETCH(qint64, due);
        Actor actor = character();
        actor.showAnimation = -1;
        actor.hideAnimation = -1;
        if (idleSteps < 0) {
            actor.idleAnimation = -1;
        } else {
            actor.animations[Idle].steps.clear();
            for (int i = 0; i < idleSteps; ++i)
                actor.animations[Idle].steps.append({ 3, 0 });
        }
        // A played animation of two steps that take no time passes at once.
        actor.animations[B].steps = { { 7, 0 }, { 6, 0 } };
        AnimationScheduler scheduler;
        scheduler.setActor(&actor);
        // The showing animation is asked for, but the role is empty, so the character rests
        // straight away.
        QCOMPARE(scheduler.show(0, true).hidden, false);
        QCOMPARE(scheduler.phase(), Phase::Idle);
        scheduler.play(B, 10);
        QCOMPARE(scheduler.frame(), 7);
        // A step of 0 ms is due at the moment it begins. Its frame can still be drawn once, and
        // one call at the same time then passes both steps.
        QCOMPARE(scheduler.due(), qint64(10));
        scheduler.advance(10);
        QCOMPARE(scheduler.phase(), Phase::Idle);
        QCOMPARE(scheduler.frame(), frame);
        QCOMPARE(scheduler.due(), due);
        // With no hiding animation to wait for, the call itself reports the character hidden.
        QVERIFY(scheduler.hide(20, true).hidden);
    }

    void withoutCharacterNothingPlays()
    {
        AnimationScheduler scheduler;
        QVERIFY(scheduler.show(0, true).started.isEmpty());
        QVERIFY(scheduler.play(0, 0).started.isEmpty());
        QCOMPARE(scheduler.frame(), -1);
        QCOMPARE(scheduler.due(), qint64(-1));
        // Hiding is reported even when there is nothing to hide, so a caller that waits for it is
        // not left waiting.
        QVERIFY(scheduler.hide(0, true).hidden);
        scheduler.setActor(&m_actor);
        scheduler.show(0, false);
        // Taking the character away while it is shown must also end the phase and the due time, or
        // a caller would go on advancing animations that no longer exist.
        scheduler.setActor(nullptr);
        QCOMPARE(scheduler.phase(), Phase::None);
        QCOMPARE(scheduler.due(), qint64(-1));
    }
};

// No application object is made: the scheduler gets its time through its arguments and needs no
// event loop.
QTEST_APPLESS_MAIN(TestAnimationScheduler)
#include "tst_animationscheduler.moc"
