// The frog's frame rate: a 3 s animation of 45 of its own frames, drawn at 15
// frames a second, played by the component on a shown window (offscreen). Each
// frame is decoded and painted as in the game; what is measured is the time
// from the animation's start to the idle animation's, and from it the frames
// per second.
#include "benchmain.h"

#include "actorfile.h"
#include "assistant.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

constexpr int CheckKind = 99;
constexpr int Fps = 15;
constexpr int Frames = 3 * Fps;

// rana.aal with one more animation: 45 steps through the frames of its played
// animations, with the durations the packer gives 15 frames a second.
bool writeCheckLibrary(const QString& path)
{
    Actor actor;
    if (actorfile::read(gameDir() + QStringLiteral("/rana.aal"), &actor) != actorfile::Status::Ok)
        return false;
    QVector<int> frames;
    for (const ActorAnimation& a : actor.animations) {
        if (a.kind > 0) {
            for (const ActorStep& step : a.steps)
                frames.append(step.frame);
        }
    }
    if (frames.size() < Frames)
        return false;
    ActorAnimation check;
    check.name = QStringLiteral("check");
    check.kind = CheckKind;
    for (int i = 0; i < Frames; ++i) {
        const int ms = static_cast<int>(std::lround((i + 1) * 1000.0 / Fps) - std::lround(i * 1000.0 / Fps));
        check.steps.append({ frames[i], ms });
    }
    actor.animations.append(check);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(actorfile::serialize(actor)) > 0;
}

void BM_AnimationFrameRate(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("check.aal"));
    Assistant assistant;
    if (!writeCheckLibrary(path) || !assistant.setActorLibrary(path)) {
        state.SkipWithError("the check library could not be made from rana.aal");
        return;
    }
    assistant.setFastShowHide(true);
    assistant.moveStage(100, 100);
    assistant.setVisible(true);
    processUntil([] { return false; }, 200);

    // The game's own event loop waits for the timers, as it does in the game.
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 startedNs = 0;
    qint64 endedNs = 0;
    QObject::connect(&assistant, &Assistant::animationStarted, [&](const QString&, int kind) {
        if (kind == CheckKind) {
            startedNs = clock.nsecsElapsed();
        } else if (startedNs > 0 && endedNs == 0) {
            endedNs = clock.nsecsElapsed();
            loop.quit();
        }
    });
    double fps = 0;
    for (auto _ : state) {
        startedNs = endedNs = 0;
        clock.start();
        assistant.Play(static_cast<AnimationKind>(CheckKind));
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        if (endedNs == 0) {
            state.SkipWithError("the animation did not end");
            break;
        }
        const double seconds = double(endedNs - startedNs) / 1e9;
        state.SetIterationTime(seconds);
        fps = Frames / seconds;
    }
    state.counters["fps"] = fps;
}

}

BENCHMARK(BM_AnimationFrameRate)
    ->Name("Animation/3s_at_15fps")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
