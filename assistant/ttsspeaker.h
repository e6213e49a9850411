#pragma once

#include "speaker.h"
#include "speechturns.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>

class QTextToSpeech;

// The speaker on the system's speech engine (Qt TextToSpeech over
// speech-dispatcher), speaking Russian. Making the engine takes seconds (the
// speech server may have to start), so it is made on a thread of its own and
// every call to it goes there: nothing here ever waits for it. Until the
// engine is ready, and for good when there is no engine or no Russian voice,
// what it is asked to say is dropped. A new text waits for the engine to
// report the last one stopped (SpeechTurns), so that the stop never reaches
// the engine after the new text has begun.
class TtsSpeaker final : public Speaker
{
    Q_OBJECT

public:
    explicit TtsSpeaker(QObject* parent = nullptr);
    // Stops the speech thread as shutDown does; a thread that did not stop in
    // time is left to the end of the process.
    ~TtsSpeaker() override;

    // Drops the engine and stops its thread, waiting at most `waitMs`; false
    // when the thread is still inside the engine (being made, or a call the
    // speech server does not answer: it blocks where no sound server runs).
    bool shutDown(int waitMs);

    // Begins to make the engine; returns at once. `ready` follows once it can
    // speak Russian, `unavailable` when it cannot.
    void start();

    void say(const QString& text) override;
    void stop() override;

Q_SIGNALS:
    void ready();
    void unavailable(const QString& reason);

private:
    void engineMade(bool usable, const QString& reason);
    // The engine's state, reported on its own thread, handled on this one.
    void engineReported(bool speaking);
    // After each step of the turns: the speaking state and the next deadline.
    void turnTaken();

    // Not a member by value: a thread stuck in the engine outlives this object.
    QThread* m_thread;
    // Lives on m_thread; made and destroyed there.
    QTextToSpeech* m_engine = nullptr;
    // Lives on m_thread: the context of the calls made there.
    QObject* m_worker = nullptr;
    bool m_ready = false;
    std::atomic<bool> m_starting { false };
    SpeechTurns m_turns;
    QElapsedTimer m_clock;
    QTimer m_turnTimer;
    bool m_speaking = false;
};
