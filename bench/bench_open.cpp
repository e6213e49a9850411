// Opening an exercise window from the main menu at level 3, from the button's
// click until the window is shown and its board painted, then closing it and
// waiting for the menu to come back (not counted). The first opening of the
// run is reported on its own: it pays for what Qt sets up only once.
#include "benchmain.h"

#include "criticalbox.h"
#include "frmMain.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"

#include <QDir>
#include <QEvent>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

TfMain& menu()
{
    // Kept to the end of the process, as the game keeps its menu.
    static TfMain* window = [] {
        // bg.dat is read from the working folder; a failure must not open a modal box here.
        QDir::setCurrent(gameDir());
        criticalbox::setHandler([](QWidget*, const QString&, const QString& text) {
            qWarning("start-up failure: %ls", qUtf16Printable(text));
        });
        auto* w = new TfMain;
        fMain = w;
        w->Level = 3;
        w->centreOnScreen();
        showAndSettle(w);
        return w;
    }();
    return *window;
}

template <class Window> Window* current();
template <> TfOne* current<TfOne>()
{
    return fOne;
}
template <> TfTwo* current<TfTwo>()
{
    return fTwo;
}

// One opening; returns its time in seconds, or a negative value when the window did not paint.
template <class Window> double openOnce(QPushButton* button)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    button->click();
    Window* window = current<Window>();
    if (!window)
        return -1;
    PaintSeen board;
    window->Image()->installEventFilter(&board);
    const bool painted = processUntil([&] { return board.seen; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    window->Image()->removeEventFilter(&board);
    window->close();
    processUntil([] { return !current<Window>() && fMain->isVisible(); });
    return painted ? seconds : -1;
}

template <class Window> void BM_OpenExercise(benchmark::State& state)
{
    TfMain& m = menu();
    QPushButton* button = std::is_same_v<Window, TfOne> ? m.btnOne() : m.btnTwo();
    for (auto _ : state) {
        const double seconds = openOnce<Window>(button);
        if (seconds < 0) {
            state.SkipWithError("the exercise window was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel("goal < 15 ms");
}

}

BENCHMARK_TEMPLATE(BM_OpenExercise, TfOne)
    ->Name("OpenExercise/TfOne/level:3/first")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenExercise, TfTwo)
    ->Name("OpenExercise/TfTwo/level:3/first")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenExercise, TfOne)
    ->Name("OpenExercise/TfOne/level:3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenExercise, TfTwo)
    ->Name("OpenExercise/TfTwo/level:3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
