// Reading the two data files the game loads at start-up, and the steps around
// them: the frog's library as the component loads it, its first frame decoded,
// the background picture, and the nine pictures of the exercises.
#include "benchmain.h"

#include "actorfile.h"
#include "assistant.h"
#include "bitmapfile.h"
#include "imagelist.h"

#include <benchmark/benchmark.h>

namespace
{

// Times each loading step in a benchmark function of its own, registered at the end under a
// ReadFile name. Paths from dataFile are built before the timed loops, so the figures cover the
// loading or decoding alone. A file that fails to load ends its benchmark through SkipWithError,
// so it shows as an error and not as a very fast read.
QString dataFile(const char* name)
{
    return gameDir() + QLatin1Char('/') + QLatin1String(name);
}

void BM_ReadActorLibrary(benchmark::State& state)
{
    const QString path = dataFile("rana.aal");
    for (auto _ : state) {
        // Made anew on each pass, so every read fills an empty Actor; destroying it is timed too.
        Actor actor;
        if (actorfile::read(path, &actor) != actorfile::Status::Ok) {
            state.SkipWithError("rana.aal did not read");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(actor.frameCount());
    }
}

void BM_SetActorLibrary(benchmark::State& state)
{
    const QString path = dataFile("rana.aal");
    // Kept across the passes, so its construction is not timed.
    Assistant assistant;
    for (auto _ : state) {
        if (!assistant.setActorLibrary(path)) {
            state.SkipWithError("rana.aal did not load");
            break;
        }
    }
}

void BM_DecodeFrame(benchmark::State& state)
{
    Actor actor;
    if (actorfile::read(dataFile("rana.aal"), &actor) != actorfile::Status::Ok) {
        state.SkipWithError("rana.aal did not read");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            actorfile::decodeFrame(actorfile::picture(actor, frame, false), actor.width, actor.height));
        // Wraps at the end (0, 1, 2, 0 with three frames), so the figure is a mean over the frames
        // decoded.
        frame = (frame + 1) % actor.frameCount();
    }
}

void BM_ReadBackground(benchmark::State& state)
{
    const QString path = dataFile("bg.dat");
    for (auto _ : state) {
        const bitmapfile::Result picture = bitmapfile::read(path);
        if (!picture.ok()) {
            state.SkipWithError("bg.dat did not read");
            break;
        }
        // constBits gives the pixels without the deep copy that bits() may make.
        benchmark::DoNotOptimize(picture.image.constBits());
    }
}

void BM_PictureList(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageList::fromResources().count());
}

}

BENCHMARK(BM_ReadActorLibrary)->Name("ReadFile/rana.aal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetActorLibrary)->Name("ReadFile/rana.aal/Assistant::setActorLibrary")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFrame)->Name("ReadFile/rana.aal/decode_one_frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBackground)->Name("ReadFile/bg.dat")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureList)->Name("ReadFile/ImageList::fromResources")->Unit(benchmark::kMillisecond);
