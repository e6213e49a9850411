#include "ttsspeaker.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextToSpeech>

namespace
{

// The engine of the Debian speech stack; whatever else is installed is not asked.
const QString EngineName = QStringLiteral("speechd");
// speech-dispatcher's default is its loudest, where the Russian voice reaches full
// scale and clips; at half of it the voice peaks just below full scale.
constexpr double SpeechVolume = 0.5;
// A six-year-old's pace: Qt's rate 0 gives about 155 words a minute with the
// Russian voice, -0.45 about 120 (the hints, pauses included).
constexpr double SpeechRate = -0.45;

// speech-dispatcher plays through the desktop's sound server (PulseAudio, or
// PipeWire in its place). Without one its output module blocks on every text
// and the server never answers again, so the engine is not even made.
bool soundServerPresent()
{
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (!server.isEmpty())
        return !server.startsWith(QStringLiteral("unix:")) || QFileInfo::exists(server.mid(5));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

bool isRussian(const QLocale& locale)
{
    return locale.language() == QLocale::Russian;
}

}

TtsSpeaker::TtsSpeaker(QObject* parent)
    : Speaker(parent)
    , m_thread(new QThread)
    , m_turns({ [this](const QString& text) {
                   QTextToSpeech* engine = m_engine;
                   if (!m_ready || !engine)
                       return;
                   QMetaObject::invokeMethod(
                       engine, [engine, text] { engine->say(text); }, Qt::QueuedConnection);
               },
          [this] {
              QTextToSpeech* engine = m_engine;
              if (!m_ready || !engine)
                  return;
              QMetaObject::invokeMethod(
                  engine, [engine] { engine->stop(); }, Qt::QueuedConnection);
          } })
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_clock.start();
    m_turnTimer.setSingleShot(true);
    connect(&m_turnTimer, &QTimer::timeout, this, [this] {
        m_turns.timePassed(m_clock.elapsed());
        turnTaken();
    });
}

TtsSpeaker::~TtsSpeaker()
{
    if (shutDown(1000))
        delete m_thread;
}

bool TtsSpeaker::shutDown(int waitMs)
{
    m_ready = false;
    m_turnTimer.stop();
    if (!m_thread->isRunning())
        return true;
    // While it is being made the engine is the thread's alone.
    if (!m_starting && m_engine) {
        QTextToSpeech* engine = m_engine;
        m_engine = nullptr;
        QMetaObject::invokeMethod(
            engine, [engine] { delete engine; }, Qt::QueuedConnection);
    }
    // Posted after the engine's deletion, so it runs once that is done.
    QThread* thread = m_thread;
    QMetaObject::invokeMethod(
        m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    return m_thread->wait(waitMs);
}

void TtsSpeaker::start()
{
    if (m_thread->isRunning() || m_ready)
        return;
    if (!soundServerPresent()) {
        QMetaObject::invokeMethod(
            this, [this] { engineMade(false, QStringLiteral("no sound server")); }, Qt::QueuedConnection);
        return;
    }
    m_starting = true;
    m_thread->start(QThread::LowPriority);
    // The engine is made by the thread's own event loop; the answer comes back
    // to this object's thread as a queued call.
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            auto* engine = new QTextToSpeech(EngineName);
            QString reason;
            bool usable = engine->state() != QTextToSpeech::Error;
            if (!usable)
                reason = engine->errorString();
            if (usable) {
                QLocale russian;
                usable = false;
                const QList<QLocale> locales = engine->availableLocales();
                for (const QLocale& locale : locales) {
                    if (isRussian(locale)) {
                        russian = locale;
                        usable = true;
                        break;
                    }
                }
                if (usable) {
                    engine->setLocale(russian);
                    engine->setVolume(SpeechVolume);
                    engine->setRate(SpeechRate);
                    usable = !engine->availableVoices().isEmpty();
                }
                if (!usable)
                    reason = QStringLiteral("no Russian voice");
            }
            if (usable) {
                connect(engine, &QTextToSpeech::stateChanged, this,
                    [this](QTextToSpeech::State state) { engineReported(state == QTextToSpeech::Speaking); });
                m_engine = engine;
            } else {
                delete engine;
            }
            m_starting = false;
            QMetaObject::invokeMethod(
                this, [this, usable, reason] { engineMade(usable, reason); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TtsSpeaker::engineMade(bool usable, const QString& reason)
{
    m_ready = usable;
    if (usable)
        Q_EMIT ready();
    else
        Q_EMIT unavailable(reason);
}

void TtsSpeaker::say(const QString& text)
{
    if (!m_ready)
        return;
    m_turns.say(text, m_clock.elapsed());
    turnTaken();
}

void TtsSpeaker::stop()
{
    if (!m_ready)
        return;
    m_turns.stop(m_clock.elapsed());
    turnTaken();
}

void TtsSpeaker::engineReported(bool speaking)
{
    if (!m_ready)
        return;
    m_turns.engineReported(speaking ? SpeechTurns::Report::Speaking : SpeechTurns::Report::Ready, m_clock.elapsed());
    turnTaken();
}

void TtsSpeaker::turnTaken()
{
    const qint64 due = m_turns.nextDeadline();
    if (due < 0)
        m_turnTimer.stop();
    else
        m_turnTimer.start(int(qMax<qint64>(0, due - m_clock.elapsed())));
    if (m_turns.speaking() != m_speaking) {
        m_speaking = m_turns.speaking();
        Q_EMIT speakingChanged(m_speaking);
    }
}
