// A new task ("Заново") and a check ("Проверка") of both exercises at level 3.
// The host records the verdict instead of opening the balloon.
#include "benchmain.h"

#include "coordtable.h"
#include "frmOne.h"
#include "frmTwo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>

namespace
{

// The window is built on the caller's host, so the caller declares the host first and the window
// is destroyed before it.
template <class Window> std::unique_ptr<Window> openWindow(BenchHost& host)
{
    auto window = std::make_unique<Window>(host);
    showAndSettle(window.get());
    return window;
}

template <class Window> void BM_NewTask(benchmark::State& state)
{
    BenchHost host;
    auto window = openWindow<Window>(host);
    // Only the clicks are timed; events they leave queued are processed after the loop.
    for (auto _ : state)
        window->btnRestartClick();
    QCoreApplication::processEvents();
    state.SetLabel("goal < 0.5 ms");
}

// The child's answers: every row right, or every row left at its first "0", "0".
void answerOne(TfOne& window, bool right)
{
    CoordTable* grid = window.GridInput();
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 256; ++r) {
            // A board cell holds a picture's number counted from 1, and picture k is answered in
            // table row k - 1. Cells with other values carry no picture to answer.
            const int k = frmOne::Board[c][r];
            if (k < 1 || k > frmOne::PictureCount)
                continue;
            grid->setCellText(0, k - 1, QString::number(right ? c : 0));
            // The second coordinate counts rows from the bottom, while r counts from the top: if
            // BoardRows were 10, r = 2 would be answered as 7.
            grid->setCellText(1, k - 1, QString::number(right ? frmOne::BoardRows - 1 - r : 0));
        }
    }
}

// Works the other way round from answerOne: the table already gives the coordinates, and picture k
// is written to the board cell they name, with no flip of the row. When right is false the loop
// ends before its first pass, so nothing is placed.
void answerTwo(TfTwo& window, bool right)
{
    CoordTable* grid = window.GridInput();
    for (int k = 1; k <= frmTwo::PictureCount && right; ++k)
        frmTwo::Board[grid->CellText(0, k - 1).toInt()][grid->CellText(1, k - 1).toInt()] = k;
}

template <class Window, bool Right> void BM_Check(benchmark::State& state)
{
    BenchHost host;
    auto window = openWindow<Window>(host);
    // The choice is made at compile time because each helper accepts just one window type; a plain
    // if would not compile.
    if constexpr (std::is_same_v<Window, TfOne>)
        answerOne(*window, Right);
    else
        answerTwo(*window, Right);
    // Handles the events queued by filling in the answers now, so they do not fall into the timed
    // loop.
    QCoreApplication::processEvents();
    for (auto _ : state)
        window->btnCheckErrorsClick();
    QCoreApplication::processEvents();
    // A check that announced nothing, or whose last verdict differs from the expected one, turns
    // the result into an error instead of a time.
    if (host.announced == 0 || host.lastSuccess != Right)
        state.SkipWithError("the check did not give the expected verdict");
    state.SetLabel("goal < 0.05 ms");
}

}

// Nothing in these benchmarks sets the host's level, so the level in the names rests on
// BenchHost's initial value.
BENCHMARK_TEMPLATE(BM_NewTask, TfOne)->Name("NewTask/TfOne/level:3")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NewTask, TfTwo)->Name("NewTask/TfTwo/level:3")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Check, TfOne, true)->Name("Check/TfOne/level:3/all_right")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Check, TfOne, false)->Name("Check/TfOne/level:3/all_wrong")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Check, TfTwo, true)->Name("Check/TfTwo/level:3/all_right")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Check, TfTwo, false)->Name("Check/TfTwo/level:3/all_wrong")->Unit(benchmark::kMicrosecond);
