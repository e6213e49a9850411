// Painting the board and the strip of both exercise windows on screen, at the
// ratio of the screen the program runs on (QT_QPA_PLATFORM=offscreen:configfile=
// with "dpr"; bench/report.py runs it at each ratio): a frame with nothing
// changed, a frame after a press on the board (a picture placed, then erased),
// a frame after a new task, and the heap a long game leaves behind.
#include "benchmain.h"

#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"

#include <QGuiApplication>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace
{

QString ratioLabel()
{
    return QStringLiteral("ratio %1").arg(QGuiApplication::primaryScreen()->devicePixelRatio());
}

template <class Window> std::unique_ptr<Window> openWindow(BenchHost& host, int level)
{
    host.currentLevel = level;
    auto window = std::make_unique<Window>(host);
    showAndSettle(window.get());
    return window;
}

void paintFrame(ExerciseWindow& window)
{
    window.Image()->repaint();
    window.ImageR()->repaint();
}

template <class Window> void BM_PaintFrame(benchmark::State& state)
{
    BenchHost host;
    auto window = openWindow<Window>(host, int(state.range(0)));
    for (auto _ : state)
        paintFrame(*window);
    state.SetLabel(ratioLabel().toStdString());
}

// The middle of the data cell (1, 1).
QPoint firstCell()
{
    return QPoint(33 + 16, 33 * (frmTwo::BoardRows - 2) + 16);
}

void BM_PressAndPaint(benchmark::State& state)
{
    BenchHost host;
    auto window = openWindow<TfTwo>(host, int(state.range(0)));
    window->ImageRMouseDown(Qt::LeftButton, {}, 16, 10);
    bool place = true;
    for (auto _ : state) {
        window->ImageMouseDown(place ? Qt::LeftButton : Qt::RightButton, {}, firstCell().x(), firstCell().y());
        window->Image()->repaint();
        place = !place;
    }
    state.SetLabel(ratioLabel().toStdString());
}

template <class Window> void BM_NewTaskAndPaint(benchmark::State& state)
{
    BenchHost host;
    auto window = openWindow<Window>(host, int(state.range(0)));
    for (auto _ : state) {
        window->btnRestartClick();
        paintFrame(*window);
    }
    state.SetLabel(ratioLabel().toStdString());
}

// A long game: this many presses on the board, each painted, and the heap in use
// afterwards against before.
void BM_LongGameHeap(benchmark::State& state)
{
    BenchHost host;
    auto window = openWindow<TfTwo>(host, 3);
    window->ImageRMouseDown(Qt::LeftButton, {}, 16, 10);
    const int presses = int(state.range(0));
    double grown = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < presses; ++i) {
            window->ImageMouseDown(i % 2 == 0 ? Qt::LeftButton : Qt::RightButton, {}, firstCell().x(), firstCell().y());
            window->Image()->repaint();
        }
        grown = double(mallinfo2().uordblks) - double(before);
    }
    state.counters["heap_growth_KiB"] = grown / 1024;
    state.SetLabel(ratioLabel().toStdString());
}

}

BENCHMARK_TEMPLATE(BM_PaintFrame, TfOne)->Name("PaintFrame/TfOne")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_PaintFrame, TfTwo)->Name("PaintFrame/TfTwo")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressAndPaint)->Name("PressAndPaint/TfTwo")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NewTaskAndPaint, TfOne)
    ->Name("NewTaskAndPaint/TfOne")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NewTaskAndPaint, TfTwo)
    ->Name("NewTaskAndPaint/TfTwo")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongGameHeap)
    ->Name("LongGameHeap/TfTwo/level:3")
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
