/*
 * Runs SpeechTurns against a scripted engine and a counted clock, so nothing is spoken and no real
 * time has to pass. Each row's steps go through play(), which hands texts, stops, engine reports
 * and times to one SpeechTurns object and logs what it asks of the engine through its two
 * callbacks. The test then compares that log and the final state with the row. The order of steps
 * matters, since the same report means different things before and after a stop.
 */
#include "speechturns.h"

#include <QtTest>

// Steps of a run, in one string: "say:A" (the assistant asks for text A),
// "stop", "ready" and "speaking" (the engine's reports), "+N" (N ms pass).
// The engine's log is "say A" and "stop" in the order it is asked.
class TestSpeechTurns : public QObject
{
    Q_OBJECT

    struct Run {
        QStringList engine;
        bool speaking = false;
        bool waiting = false;
    };

    // The callbacks write into run by reference, so run is declared before turns and outlives it.
    // The clock starts at 1000 ms and moves only with "+N" steps.
    static Run play(const QString& steps)
    {
        Run run;
        SpeechTurns turns({ [&run](const QString& text) { run.engine << QStringLiteral("say ") + text; },
            [&run] { run.engine << QStringLiteral("stop"); } });
        qint64 now = 1000;
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step.startsWith(QLatin1String("say:")))
                turns.say(step.mid(4), now);
            else if (step == QLatin1String("stop"))
                turns.stop(now);
            else if (step == QLatin1String("ready"))
                turns.engineReported(SpeechTurns::Report::Ready, now);
            else if (step == QLatin1String("speaking"))
                turns.engineReported(SpeechTurns::Report::Speaking, now);
            else if (step.startsWith(QLatin1Char('+'))) {
                // The end is inclusive: with a text replaced at 1000 and its deadline at 1250,
                // "+250" meets the deadline and "+249" does not.
                const qint64 until = now + step.mid(1).toInt();
                // Every deadline on the way is met, as a timer would.
                while (turns.nextDeadline() >= 0 && turns.nextDeadline() <= until) {
                    // The clock stops at the deadline itself, so a wait begun there counts from
                    // that moment and not from the end of the step. The loop ends only if
                    // timePassed() clears the deadline or moves it on.
                    now = turns.nextDeadline();
                    turns.timePassed(now);
                }
                now = until;
            } else {
                // A misspelt step aborts the whole program, so it cannot pass for a step that does
                // nothing.
                qFatal("unknown step");
            }
        }
        run.speaking = turns.speaking();
        run.waiting = turns.waiting();
        return run;
    }

private Q_SLOTS:
    void turns_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("engine");
        QTest::addColumn<bool>("speaking");
        QTest::addColumn<bool>("waiting");
        const QStringList aThenB { u"say A"_qs, u"stop"_qs, u"say B"_qs };

        QTest::newRow("one text, begun and ended")
            << u"say:A speaking ready"_qs << QStringList { u"say A"_qs } << false << false;
        QTest::newRow("one text, still speaking")
            << u"say:A speaking"_qs << QStringList { u"say A"_qs } << true << false;
        // speaking() is already false here, although the engine has not yet reported the end of A.
        QTest::newRow("replaced: the new text waits for the stop")
            << u"say:A speaking say:B"_qs << QStringList { u"say A"_qs, u"stop"_qs } << false << true;
        QTest::newRow("replaced: said once the stop is reported")
            << u"say:A speaking say:B ready speaking"_qs << aThenB << true << false;
        // The first "speaking" arrives after the stop was asked, so it belongs to A and must not
        // count as the start of B.
        QTest::newRow("replaced: the old text's late start changes nothing")
            << u"say:A say:B speaking ready speaking"_qs << aThenB << true << false;
        QTest::newRow("replaced: the stop never reported, said after the wait")
            << u"say:A speaking say:B +250 speaking"_qs << aThenB << true << false;
        QTest::newRow("replaced: not before the wait is over")
            << u"say:A speaking say:B +249"_qs << QStringList { u"say A"_qs, u"stop"_qs } << false << true;
        // B is said at 1250 and has not begun when "ready" arrives, so that report is A's and must
        // not end B.
        QTest::newRow("replaced: the old stop reported late, after the new began")
            << u"say:A speaking say:B +250 ready speaking"_qs << aThenB << true << false;
        QTest::newRow("replaced: a second stop report before the new one began")
            << u"say:A speaking say:B ready ready speaking"_qs << aThenB << true << false;
        QTest::newRow("replaced twice: only the last is said")
            << u"say:A speaking say:B say:C ready speaking"_qs << QStringList { u"say A"_qs, u"stop"_qs, u"say C"_qs }
            << true << false;
        // The stop drops B without asking the engine to stop a second time, and the last 1000 ms
        // show that no deadline brings B back.
        QTest::newRow("replaced, then stopped: nothing more is said")
            << u"say:A speaking say:B stop ready +1000"_qs << QStringList { u"say A"_qs, u"stop"_qs } << false << false;
        QTest::newRow("stopped while speaking")
            << u"say:A speaking stop ready"_qs << QStringList { u"say A"_qs, u"stop"_qs } << false << false;
        QTest::newRow("stopped before it began")
            << u"say:A stop"_qs << QStringList { u"say A"_qs, u"stop"_qs } << false << false;
        QTest::newRow("stop while silent asks nothing")
            << u"stop say:A"_qs << QStringList { u"say A"_qs } << false << false;
        QTest::newRow("after the stop, a new text goes at once")
            << u"say:A speaking stop ready say:B speaking"_qs << QStringList { u"say A"_qs, u"stop"_qs, u"say B"_qs }
            << true << false;
        // No "stop" is logged between the texts: after 5000 ms without a report A counts as over,
        // so B goes out at once. The run ends not speaking because B has not been reported either.
        QTest::newRow("a text the engine never begins is over after a while")
            << u"say:A +5000 say:B"_qs << QStringList { u"say A"_qs, u"say B"_qs } << false << false;
    }

    void turns()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, engine);
        QFETCH(bool, speaking);
        QFETCH(bool, waiting);
        const Run run = play(steps);
        QCOMPARE(run.engine, engine);
        QCOMPARE(run.speaking, speaking);
        QCOMPARE(run.waiting, waiting);
    }
};

QTEST_GUILESS_MAIN(TestSpeechTurns)
#include "tst_speechturns.moc"
