/*
 * Runs scripted speech scenarios chosen by environment variables and prints timestamped events on
 * standard error. The hook that addSpeechHooks installs connects logging first, then picks the
 * moment at which a script starts. Scripts click the windows' own buttons and call the assistant
 * directly; their steps are chained single-shot timers, so the event loop keeps running between
 * them. The timers and connections hang on fMain, which must therefore exist before the hook runs.
 * A script's last step schedules an exit with code 0.
 */
#include "speechscript.h"

#include "balloon.h"
#include "frmMain.h"
#include "frmOne.h"
#include "texts.h"
#include "ttsspeaker.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

namespace
{

constexpr int PauseMs = 3000;
constexpr int QuietMs = 1500;

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before multiplying: 12 s and 345 ns give 12000000345.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void report(const char* what, const char* detail = "")
{
    std::fprintf(stderr, "%s %lld %s\n", what, monotonicNs(), detail);
    // Flushed per line, so a reader of a redirected stream gets each event as it happens.
    std::fflush(stderr);
}

void later(int ms, std::function<void()> step)
{
    // fMain is the timer's context: if the window is destroyed first, the pending step is dropped.
    QTimer::singleShot(ms, fMain, std::move(step));
}

void quitLater()
{
    later(PauseMs, [] { QCoreApplication::exit(0); });
}

// Counts the hints still to be shown after the one on screen. With left = 2 the closes come at
// about 3 s and 7.5 s, the new hints at 4.5 s and 9 s, and the exit at 12 s.
void askHintAgain(int left)
{
    if (left <= 0) {
        quitLater();
        return;
    }
    // The last hint is closed, and its sound has died away, before the next.
    later(PauseMs, [left] {
        fMain->Assistant.closeHint();
        later(QuietMs, [left] {
            fMain->Assistant.showHint();
            askHintAgain(left - 1);
        });
    });
}

// Speaks one catalogue entry, then schedules itself for the next index; an index past the end, or
// an empty catalogue, leads to the exit.
void sayPhrases(int index)
{
    const QVector<texts::CatalogueEntry> catalogue = texts::spokenCatalogue();
    if (index >= catalogue.size()) {
        quitLater();
        return;
    }
    const texts::CatalogueEntry entry = catalogue.at(index);
    report("phrase", qPrintable(entry.name + QLatin1Char('\t') + entry.phrase.spoken));
    const int token = fMain->Assistant.sayAloud(entry.phrase);
    // Polled: the talking state is the assistant's, and the sound outlasts a short wait.
    auto* poll = new QTimer(fMain);
    // Shared pointers keep both values alive between ticks, after this function has returned.
    auto began = std::make_shared<bool>(false);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, fMain, [poll, began, waited, token, index] {
        *waited += 20;
        if (fMain->Assistant.isSpeaking())
            *began = true;
        // Silence counts as the end only once speech has been seen; otherwise the first tick
        // before the sound starts would finish the phrase. A phrase that never starts or never
        // stops is given up after 30 s of counted ticks.
        if ((*began && !fMain->Assistant.isSpeaking()) || *waited > 30000) {
            poll->deleteLater();
            report("phrase-end");
            fMain->Assistant.stopSaying(token);
            later(1000, [index] { sayPhrases(index + 1); });
        }
    });
    poll->start(20);
}

void pressDuringHint()
{
    // Unset means 1500 ms; a value that is not a number reads as 0.
    const int pressMs = qEnvironmentVariableIsSet("KLETOMIR_SPEECH_PRESS_MS")
        ? qEnvironmentVariableIntValue("KLETOMIR_SPEECH_PRESS_MS")
        : 1500;
    QObject::connect(&fMain->Assistant, &Assistant::balloonOpened, fMain, [](Balloon* balloon) {
        // QPointer turns null if the balloon is deleted during the wait, so accept is then
        // skipped.
        later(4000, [b = QPointer<Balloon>(balloon)] {
            if (b)
                b->accept();
        });
    });
    auto* once = new QObject(fMain);
    QObject::connect(&fMain->Assistant, &Assistant::hintOpened, once, [once, pressMs] {
        // Deleting the context object drops this connection, so later hints cause no second press.
        delete once;
        later(pressMs, [] {
            report("press");
            if (fOne)
                fOne->btnCheckErrors()->click();
            quitLater();
        });
    });
    // Clicked last, so that a hint opened by the click finds the connections already made.
    fMain->btnOne()->click();
}

void runScript(const QString& script)
{
    if (script == QStringLiteral("press")) {
        pressDuringHint();
        return;
    }
    if (script == QStringLiteral("phrases")) {
        sayPhrases(0);
        return;
    }
    if (script == QStringLiteral("hint")) {
        fMain->btnOne()->click();
        // An unset repeat count reads as 0: the first hint alone, then the exit.
        askHintAgain(qEnvironmentVariableIntValue("KLETOMIR_SPEECH_REPEAT"));
    } else if (script == QStringLiteral("verdict")) {
        fMain->btnOne()->click();
        later(PauseMs, [] {
            fMain->Assistant.closeHint();
            later(QuietMs, [] {
                // The verdict balloon waits for the child; the probe answers it.
                QObject::connect(&fMain->Assistant, &Assistant::balloonOpened, fMain, [](Balloon* balloon) {
                    later(PauseMs, [b = QPointer<Balloon>(balloon)] {
                        if (b)
                            b->accept();
                    });
                });
                if (fOne)
                    fOne->btnCheckErrors()->click();
                quitLater();
            });
        });
    }
}

}

void addSpeechHooks(RunHooks& hooks)
{
    hooks.silent = qEnvironmentVariable("KLETOMIR_SPEECH") == QStringLiteral("off");
    const bool log = !qEnvironmentVariableIsEmpty("KLETOMIR_SPEECH_LOG");
    const QString script = qEnvironmentVariable("KLETOMIR_SPEECH_SCRIPT");
    const bool silent = hooks.silent;
    // Captured by value, because the hook runs after this function's locals are gone.
    hooks.speakerMade = [log, script, silent](TtsSpeaker* speaker) {
        if (log) {
            QObject::connect(&fMain->Assistant, &Assistant::balloonOpened, fMain, [] { report("balloon", "message"); });
            QObject::connect(&fMain->Assistant, &Assistant::hintOpened, fMain, [] { report("balloon", "hint"); });
            QObject::connect(&fMain->Assistant, &Assistant::animationStarted, fMain,
                [](const QString& name) { report("animation", qPrintable(name)); });
            QObject::connect(speaker, &TtsSpeaker::ready, fMain, [] { report("speech-ready"); });
            QObject::connect(speaker, &TtsSpeaker::unavailable, fMain,
                [](const QString& reason) { report("speech-unavailable", qPrintable(reason)); });
        }
        if (script.isEmpty())
            return;
        if (script == QStringLiteral("early")) {
            // Clicks without waiting for the speaker's ready signal, then exits about 13.3 s after
            // the hook ran.
            later(300, [] {
                fMain->btnOne()->click();
                later(13000, [] { QCoreApplication::exit(0); });
            });
            return;
        }
        if (silent) {
            // A silent run starts on a fixed delay and waits for neither speaker signal.
            later(500, [script] { runScript(script); });
            return;
        }
        QObject::connect(speaker, &TtsSpeaker::ready, fMain, [script] { later(200, [script] { runScript(script); }); });
        // Without a voice the script still runs, so the run can reach its exit.
        QObject::connect(speaker, &TtsSpeaker::unavailable, fMain, [script] { runScript(script); });
    };
}
